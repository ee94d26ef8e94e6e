#pragma once
// Who is signed in, signing out, and the passport's requests: sign-in, registration, the
// user-name check, the captcha picture and whether a sign-in needs a captcha. It shows
// nothing; the screens hear the answers through AccountToolsDelegate. At most one sign-in
// runs: a new one cancels the previous without an answer. Passwords and the user hex are
// never logged. Main thread.

#include <memory>
#include <string>

#include "app/services/AccountToolsDelegate.h"
#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class HttpRequest;
}

namespace tavo {

class AccountTools : public platform::Object {
    TAVO_OBJECT(AccountTools, platform::Object)
public:
    static std::shared_ptr<AccountTools> sharedAccountTools();

    static bool isLogin();  // a non-empty "user_hex" is stored
    static platform::Value currentUserName();
    static platform::Value currentNickname();
    // Clears the user (and "userid" after an outside sign-in) and posts "LoginOut".
    static void logout();

    void setDelegate(std::weak_ptr<AccountToolsDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AccountToolsDelegate> delegate() const { return delegate_.lock(); }

    void protocolForLogin(const std::string& account, const std::string& password, const MaybeText& authCode);
    void loginCancel();
    void registerAccount(const std::string& account, const std::string& nick, const std::string& password,
                         const std::string& icode);
    void checkRegisterNameAvailable(const std::string& account);
    // Kept for callers to come; nothing in the app calls it yet.
    void fetchIcode();
    void checkAuthCodeWith(const std::string& account, const std::string& ip);
    static platform::Dictionary getParams1(const std::string& account, const std::string& password,
                                           const MaybeText& authCode);
    // Binds a QQ or microblog sign-in to a site account.
    // Kept for callers to come; nothing in the app calls it yet.
    void protocol_outerLogin(const std::string& tag, const std::string& uid, const std::string& name);
    static std::string getToken(const std::string& tag, const std::string& uid, const std::string& name);
    const MaybeText& getCurrentLoginType() const { return loginType_; }

    // Nothing to do when a request starts.
    // Kept for callers to come; nothing in the app calls it yet.
    void requestStarted(const std::shared_ptr<platform::HttpRequest>&) {}
    void requestFinished(const std::shared_ptr<platform::HttpRequest>& request);
    void requestFailed(const std::shared_ptr<platform::HttpRequest>& request);

    // The account back end's device-token hooks send nothing: the push token goes to the
    // push-target registrar (DeviceTokenTools) instead.
    // Kept for callers to come; nothing in the app calls these yet.
    void submitDeviceTokenWithUserHex(const std::string&) {}
    void submitDeviceToken() {}
    void bindDeviceToken() { deviceToken(true); }
    void unbindDeviceToken() { deviceToken(false); }
    // What binding and unbinding share.
    void deviceToken(bool bind) {}

private:
    void start(const std::shared_ptr<platform::HttpRequest>& request);

    std::weak_ptr<AccountToolsDelegate> delegate_;    // the screen that set itself last
    std::shared_ptr<platform::HttpRequest> request_;  // the running sign-in; main thread
    MaybeText loginType_;
};

}  // namespace tavo
