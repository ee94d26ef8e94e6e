/*
 * Signs a user in and makes calls in that user's name. authorize only sends the request; the
 * session starts when handleOpenURL gets the answer and stores token, open id and expiry, which
 * isSessionValid checks before either server call. Answers go to the delegate through a weak
 * pointer, so a delegate that has gone away is skipped.
 */
#include "platform/services/QQConnect.h"

#include "platform/foundation/Config.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

namespace {

constexpr const char* kQQConnectService = "qq";

std::string openApi() { return Config::shared().text("hosts.qqOpenApi"); }

// A missing or non-numeric "ret" gives -1, so a garbled body is not taken for 0, success. The HTTP
// status only has to be present; its value plays no part.
int retCodeOf(std::optional<int> status, const Value& body) {
    if (!status || !body.isDictionary() || !body["ret"].isNumber()) return -1;
    return body["ret"].intValue();
}

}  // namespace

QQConnect::QQConnect(std::string appId, std::weak_ptr<QQConnectDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {}

void QQConnect::authorize(const std::vector<std::string>& permissions) {
    OutsideServiceStandIn::requestConsent(kQQConnectService, appId_, returnUrl(), {{"scope", join(permissions, ",")}});
}

bool QQConnect::isSessionValid() const {
    return !openId_.empty() && !accessToken_.empty() && expiresAt_ > Date::now().timeIntervalSince1970;
}

bool QQConnect::getUserInfo() {
    if (!isSessionValid()) return false;
    // The callback holds the delegate, not this object, which may go away before the answer.
    // Returning true tells only that the request was started.
    OutsideServiceStandIn::callServer(
        false, openApi() + "/user/get_user_info",
        {{"access_token", accessToken_}, {"oauth_consumer_key", appId_}, {"openid", openId_}},
        [weak = delegate_](std::optional<int> status, const Value& body) {
            if (auto delegate = weak.lock()) delegate->getUserInfoResponse(retCodeOf(status, body), body.dictionary());
        });
    return true;
}

bool QQConnect::addShare(const Dictionary& params) {
    if (!isSessionValid()) return false;
    OutsideServiceStandIn::QueryPairs pairs{
        {"access_token", accessToken_}, {"oauth_consumer_key", appId_}, {"openid", openId_}};
    // Other entries of `params` are not sent.
    for (const char* name : {"title", "url", "summary", "images", "type"})
        pairs.emplace_back(name, params.get(name).stringValue());
    OutsideServiceStandIn::callServer(true, openApi() + "/share/add_share", pairs,
                                      [weak = delegate_](std::optional<int> status, const Value& body) {
                                          if (auto delegate = weak.lock())
                                              delegate->addShareResponse(retCodeOf(status, body), body.dictionary());
                                      });
    return true;
}

bool QQConnect::handleOpenURL(const std::string& url) {
    auto answer = OutsideServiceStandIn::answerOf(url, returnUrl());
    if (!answer) return false;
    auto delegate = delegate_.lock();
    const std::string token = answer->get("access_token").stringValue();
    const std::string openId = answer->get("uid").stringValue();
    // Both parts are needed: a token without "uid" counts as a failed sign-in. A failure leaves an
    // earlier session as it was.
    if (!token.empty() && !openId.empty()) {
        accessToken_ = token;
        openId_ = openId;
        // A lifetime in seconds becomes a point in time: 3600 received at 1000 gives 4600.
        expiresAt_ = Date::now().timeIntervalSince1970 + answer->get("expires_in").doubleValue();
        if (delegate) delegate->qqDidLogin();
    } else if (answer->get("error").stringValue() == "network") {
        if (delegate) delegate->qqDidNotNetWork();
    } else if (delegate) {
        delegate->qqDidNotLogin(answer->get("error").stringValue() == "access_denied");
    }
    // The address was an answer to this object, whether or not the sign-in succeeded.
    return true;
}

}  // namespace platform
