/*
 * Passes logins and messages on to the outside-service layer and turns the answer URLs back into
 * status codes. authorize() and sendMessage() each hand over a return address built from the app
 * key, and handleOpenURL() compares an opened URL with those two addresses. No pending request is
 * kept, so an answer is recognised by its address alone.
 */
#include "platform/services/MicroblogSdk.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

namespace {
constexpr const char* kMicroblogService = "weibo";
}

bool MicroblogSdk::isAppInstalled() const { return OutsideServiceStandIn::isInstalled(kMicroblogService); }

void MicroblogSdk::authorize(const std::string& redirectUri, const std::string& scope) const {
    if (debug_) logInfo("microblog", "authorisation requested");
    OutsideServiceStandIn::requestConsent(kMicroblogService, appKey_, authorizeReturnUrl(),
                                          {{"scope", scope}, {"app_redirect_uri", redirectUri}});
}

bool MicroblogSdk::sendMessage(const std::string& text, const Bytes& imageData) const {
    if (!isAppInstalled()) return false;
    return OutsideServiceStandIn::handToApp(kMicroblogService,
                                            Dictionary{{"text", text}, {"imageBytes", imageData.size()}},
                                            sendReturnUrl(), "status", "com.sina.weibo");
}

bool MicroblogSdk::handleOpenURL(const std::string& url, const std::weak_ptr<MicroblogSdkDelegate>& delegate) const {
    if (auto answer = OutsideServiceStandIn::answerOf(url, sendReturnUrl())) {
        // A status that is missing or not a whole number counts as a failed send.
        const int status = OutsideServiceStandIn::codeOf(*answer, "status").value_or(kSentFail);
        if (auto receiver = delegate.lock()) receiver->didReceiveSendResponse(status);
        return true;
    }
    auto answer = OutsideServiceStandIn::answerOf(url, authorizeReturnUrl());
    if (!answer) return false;
    MicroblogAuthResponse response;
    const std::string error = answer->get("error").stringValue();
    // An error outweighs a token: success needs an empty "error" and a token that is not empty.
    if (error.empty() && !answer->get("access_token").stringValue().empty()) {
        response.status = kSuccess;
        response.userId = answer->get("uid").stringValue();
        response.accessToken = answer->get("access_token").stringValue();
        // "expires_in" is a duration, so 3600 received at 1000000 is stored as 1003600.
        response.expirationDate = Date::now().timeIntervalSince1970 + answer->get("expires_in").doubleValue();
    } else {
        // Only "access_denied" means that the user refused; "network", or an answer without a
        // token, becomes kAuthDeny.
        response.status = error == "access_denied" ? kUserCancel : kAuthDeny;
    }
    if (auto receiver = delegate.lock()) receiver->didReceiveAuthorizeResponse(response);
    return true;
}

}  // namespace platform
