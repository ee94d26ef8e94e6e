#pragma once
// What the outside-service bridge reports. Every operation is optional (it does nothing
// unless overridden). Failure codes of the share failures: -1 cancelled by the user, -2
// failed for another reason, -3 posting too often or over the service's call limit, -4 the
// microblog app failed to send, -5 the microblog app was denied authorisation or the QQ
// Zone share could not start, -6 the chat app is not installed or the user declined to
// install the microblog app.

#include "platform/foundation/Value.h"

namespace tavo {

class ThirdSDKManagerDelegate {
public:
    virtual ~ThirdSDKManagerDelegate() = default;

    // End of a QQ or microblog sign-in: the binding answer, or {"code": "-1"} on any failure.
    virtual void loginSuccess(const platform::Value& answer) {}
    // The outside service authorised a sign-in; the profile and the binding follow.
    virtual void thirdSDKLoginSuccess() {}
    virtual void qqShareSuccess() {}
    // QQ authorised the app while a share was under way.
    virtual void qqAuthWithWebFinish() {}
    virtual void qqShareFailed(int code) {}
    virtual void weixinShareSuccess() {}
    virtual void weixinShareFailed(int code) {}
    // A share needs the microblog's web authorisation, which starts now.
    virtual void sinaWeiboAuthWithWeb() {}
    // A microblog authorisation ended: cancelled (whatever its purpose), or authorised for a
    // share that goes on through the web.
    virtual void sinaWeiboAuthWithWebFinish(bool cancelled) {}
    virtual void sinaWeiboShareSuccess() {}
    virtual void sinaWeiboShareFailed(int code) {}
    virtual void sinaWeiboFocusSuccess() {}
    // The microblog's own error code.
    virtual void sinaWeiboFocusError(int code) {}
    // The Moxtel SDK opened its own authorisation window for a share.
    virtual void moxtelAuthWithWeb() {}
    virtual void moxtelAuthWithWebFinish(bool cancelled) {}
    virtual void moxtelShareSuccess() {}
    virtual void moxtelShareFailed(int code) {}
};

}  // namespace tavo
