#pragma once
// The QQ service's sign-in layer: authorisation (through the QQ app or its web page), the
// signed-in user's profile and the add-share call of QQ Zone. Answers reach the delegate:
// the authorisation's through handleOpenURL (the QQ app hands its answer back as an
// address), the profile's and the share's from QQ's server. Return codes are QQ's: 0 success,
// anything else a failure (-1 when the request itself failed). The open id and token live
// in memory only. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class QQConnectDelegate {
public:
    virtual ~QQConnectDelegate() = default;
    virtual void qqDidLogin() {}
    virtual void qqDidNotLogin(bool cancelled) {}
    virtual void qqDidNotNetWork() {}
    virtual void getUserInfoResponse(int retCode, const Dictionary& answer) {}
    virtual void addShareResponse(int retCode, const Dictionary& answer) {}
};

class QQConnect final : public Object {
    TAVO_OBJECT(QQConnect, Object)
public:
    QQConnect() = default;
    QQConnect(std::string appId, std::weak_ptr<QQConnectDelegate> delegate);

    void authorize(const std::vector<std::string>& permissions);
    bool isSessionValid() const;
    const std::string& openId() const { return openId_; }
    const std::string& accessToken() const { return accessToken_; }
    // False (and nothing sent) without a valid session.
    bool getUserInfo();
    // "title", "url", "summary", "images", "type"; false when it cannot start.
    bool addShare(const Dictionary& params);
    // True when the address is the QQ app's authorisation answer.
    bool handleOpenURL(const std::string& url);
    std::string returnUrl() const { return "tencent" + appId_ + "://qzapp/mqzone/0"; }

private:
    std::string appId_;
    std::weak_ptr<QQConnectDelegate> delegate_;  // the bridge
    std::string openId_;                         // memory only
    std::string accessToken_;                    // memory only; never logged
    double expiresAt_ = 0;                       // seconds since 1970
};

}  // namespace platform
