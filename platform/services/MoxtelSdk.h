#pragma once
// The Moxtel network's SDK layer: its own login window (shown inside the application
// whatever is installed), the session it gives, logout, and the put-share-URL call of
// Moxtel's open API. The login's answer comes back through handleOpenURL; the share's from
// Moxtel's server, by service name ("putShareURL"): success, or a failure whose information
// holds Moxtel's error "code" text (e.g. "share.FAST_OPERATION"). The token lives in memory
// only. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class MoxtelSdkDelegate {
public:
    virtual ~MoxtelSdkDelegate() = default;
    virtual void moxtelDidLogin() {}
    virtual void moxtelLoginCancelled() {}
    virtual void moxtelLoginFailed() {}
    virtual void moxtelDidLogout() {}
    virtual void requestDidFinish(const std::string& service, const Value& result) {}
    virtual void requestFailed(const std::string& service, const Dictionary& information) {}
};

class MoxtelSdk final : public Object {
    TAVO_OBJECT(MoxtelSdk, Object)
public:
    static constexpr const char* kPutShareUrlService = "putShareURL";

    MoxtelSdk() = default;
    MoxtelSdk(std::string appId, std::string apiKey, std::string secretKey);

    bool isSessionValid() const;
    void setScope(std::vector<std::string> scope) { scope_ = std::move(scope); }
    void login(std::weak_ptr<MoxtelSdkDelegate> delegate);
    // True from login until its answer: the login window is up.
    bool isLoginWindowShowing() const { return loginPending_; }
    void logout(const std::weak_ptr<MoxtelSdkDelegate>& delegate);
    void putShareURL(const std::string& comment, const std::string& url, std::weak_ptr<MoxtelSdkDelegate> delegate);
    bool handleOpenURL(const std::string& url);
    std::string returnUrl() const { return "moxtel" + appId_ + "://authorize"; }

private:
    std::string appId_;
    std::string apiKey_;
    std::string secretKey_;  // never logged
    std::vector<std::string> scope_;
    std::weak_ptr<MoxtelSdkDelegate> loginDelegate_;
    std::string accessToken_;  // memory only; never logged
    double expiresAt_ = 0;     // seconds since 1970
    bool loginPending_ = false;
};

}  // namespace platform
