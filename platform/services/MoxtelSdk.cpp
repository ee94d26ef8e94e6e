/*
 * Holds one login session in memory and uses its token for sharing a URL. login() notes the
 * delegate and opens the consent step; the answer arrives later as a URL in handleOpenURL(), which
 * stores the token and its expiry or reports why there is none. A share does not pass through that
 * URL: its result comes straight from the server's reply.
 */
#include "platform/services/MoxtelSdk.h"

#include "platform/foundation/Config.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

namespace {
constexpr const char* kMoxtelSdkService = "moxtel";
}

MoxtelSdk::MoxtelSdk(std::string appId, std::string apiKey, std::string secretKey)
    : appId_(std::move(appId)), apiKey_(std::move(apiKey)), secretKey_(std::move(secretKey)) {}

bool MoxtelSdk::isSessionValid() const {
    return !accessToken_.empty() && expiresAt_ > Date::now().timeIntervalSince1970;
}

void MoxtelSdk::login(std::weak_ptr<MoxtelSdkDelegate> delegate) {
    // There is one slot for the login delegate, so a second login before the answer takes over
    // from the first.
    loginDelegate_ = std::move(delegate);
    loginPending_ = true;
    // The last argument, true, keeps the consent inside the application and skips the installed
    // check.
    OutsideServiceStandIn::requestConsent(kMoxtelSdkService, appId_, returnUrl(),
                                          {{"scope", join(scope_, " ")}, {"api_key", apiKey_}}, true);
}

void MoxtelSdk::logout(const std::weak_ptr<MoxtelSdkDelegate>& delegate) {
    // This forgets the session locally; no request goes to the server.
    accessToken_.clear();
    expiresAt_ = 0;
    if (auto receiver = delegate.lock()) receiver->moxtelDidLogout();
}

void MoxtelSdk::putShareURL(const std::string& comment, const std::string& url,
                            std::weak_ptr<MoxtelSdkDelegate> delegate) {
    OutsideServiceStandIn::callServer(
        true, Config::shared().text("hosts.moxtelOpenApi") + "/moxtel/share/url",
        {{"access_token", accessToken_}, {"comment", comment}, {"url", url}},
        [delegate = std::move(delegate)](std::optional<int> status, const Value& body) {
            auto receiver = delegate.lock();
            if (!receiver) return;
            if (status == 200 && body["result"].intValue() == 1) {
                receiver->requestDidFinish(kPutShareUrlService, body);
                return;
            }
            // A failure that carries no code of its own, such as a lost connection, is reported as
            // "NETWORK_ERROR".
            const std::string code = body["error"]["code"].stringValue();
            receiver->requestFailed(kPutShareUrlService, Dictionary{{"code", code.empty() ? "NETWORK_ERROR" : code}});
        });
}

bool MoxtelSdk::handleOpenURL(const std::string& url) {
    auto answer = OutsideServiceStandIn::answerOf(url, returnUrl());
    if (!answer) return false;
    // Cleared before the delegate is called, so that it already sees the login window as closed.
    loginPending_ = false;
    auto delegate = loginDelegate_.lock();
    const std::string token = answer->get("access_token").stringValue();
    const std::string error = answer->get("error").stringValue();
    // A token wins over an error. Without one the stored session is left as it was, so a cancelled
    // second login does not end the first.
    if (!token.empty()) {
        accessToken_ = token;
        expiresAt_ = Date::now().timeIntervalSince1970 + answer->get("expires_in").doubleValue();
        if (delegate) delegate->moxtelDidLogin();
    } else if (error == "access_denied") {
        if (delegate) delegate->moxtelLoginCancelled();
    } else if (delegate) {
        delegate->moxtelLoginFailed();
    }
    return true;
}

}  // namespace platform
