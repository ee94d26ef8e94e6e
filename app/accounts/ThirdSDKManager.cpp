/*
 * Registers the outside services, offers them the addresses that open the application, and carries
 * a sign-in from authorisation to the site binding. isLogin_ is set before authorising and decides
 * what the returning callback does. A sign-in then fetches the service's profile, holds it in
 * pendingProfile_ and sends uid and nickname to the site. The site's answer goes to
 * bindingAnswered, while refused profiles and failed requests go to loginFailed; both report
 * through the delegate's loginSuccess. The network callbacks hold the manager weakly and drop an
 * answer that outlives it.
 */
#include "app/accounts/ThirdSDKManager.h"

#include "app/accounts/AccountKeys.h"
#include "app/services/AccountTools.h"
#include "app/services/ServiceHosts.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/HttpRequest.h"

namespace tavo {

using platform::Dictionary;
using platform::HttpRequest;
using platform::Value;

namespace {

std::string setting(std::string_view key) { return platform::Config::shared().text(key); }

}  // namespace

std::shared_ptr<ThirdSDKManager> ThirdSDKManager::sharedInstance() {
    auto instance = platform::sharedInstance<ThirdSDKManager>();
    // Runs on every access, but only the first one registers. It cannot move into the constructor,
    // because sharedFromThis needs an object that a shared pointer already owns.
    instance->setUp();
    return instance;
}

void ThirdSDKManager::setUp() {
    if (setUp_) return;
    // The service pointers stay null until this has run, and the methods below use them unchecked,
    // so the manager must be reached through sharedInstance.
    setUp_ = true;
    auto self = sharedFromThis<ThirdSDKManager>();
    qqOAuth_ = std::make_shared<platform::QQConnect>(setting("outside.qq.appId"),
                                                     std::weak_ptr<platform::QQConnectDelegate>(self));
    qqMessages_ = std::make_shared<platform::QQMessageApi>(setting("outside.qq.appId"));
    microblog_ = std::make_shared<platform::MicroblogSdk>(setting("outside.weibo.appKey"));
    microblog_->setDebugMode(false);
    chat_ = std::make_shared<platform::ChatApi>(setting("outside.wechat.appId"));
    moxtel_ = std::make_shared<platform::MoxtelSdk>(setting("outside.moxtel.appId"), setting("outside.moxtel.apiKey"),
                                                    setting("outside.moxtel.secretKey"));
}

bool ThirdSDKManager::handleOpenURL(const std::string& url) {
    auto self = sharedFromThis<ThirdSDKManager>();
    // Every service sees every address, in the order they expect (QQ messages, QQ sign-in,
    // the microblog, the chat app, Moxtel): one taking it does not keep it from the others.
    bool taken = qqMessages_->handleOpenURL(url, std::weak_ptr<platform::QQMessageApiDelegate>(self));
    // The call stands left of ||, so it runs even when taken is already true; with the operands
    // swapped, a true taken would skip the service.
    taken = qqOAuth_->handleOpenURL(url) || taken;
    taken = microblog_->handleOpenURL(url, std::weak_ptr<platform::MicroblogSdkDelegate>(self)) || taken;
    taken = chat_->handleOpenURL(url, std::weak_ptr<platform::ChatApiDelegate>(self)) || taken;
    taken = moxtel_->handleOpenURL(url) || taken;
    return taken;
}

// --- sign-in with QQ

void ThirdSDKManager::qqLogin() {
    isLogin_ = kSignIn;
    qqDoLogin();
}

void ThirdSDKManager::qqDoLogin() {
    // Drops what an abandoned sign-in left behind, so its nickname and picture cannot be mixed
    // with the new identity.
    pendingProfile_.forget();
    qqOAuth_->authorize(std::vector<std::string>(accounts::kQQPermissions.begin(), accounts::kQQPermissions.end()));
}

void ThirdSDKManager::qqDidLogin() {
    if (isLogin_ == kSharing) {
        tell([](ThirdSDKManagerDelegate& d) { d.qqAuthWithWebFinish(); });
    } else if (isLogin_ == kSignIn) {
        // A false result ends the sign-in at once. Otherwise the delegate hears
        // thirdSDKLoginSuccess now, before the profile arrives in getUserInfoResponse and the
        // binding starts.
        if (!qqOAuth_->getUserInfo()) {
            loginFailed();
            return;
        }
        tell([](ThirdSDKManagerDelegate& d) { d.thirdSDKLoginSuccess(); });
    }
}

void ThirdSDKManager::getUserInfoResponse(int retCode, const Dictionary& answer) {
    if (retCode != 0) {
        loginFailed();
        return;
    }
    const Value& nickname = answer.get("nickname");
    // A missing or non-text nickname becomes an empty string, and the binding still goes ahead.
    const std::string name = nickname.isText() ? nickname.text() : std::string();
    bindProfile(accounts::kTagQQ, qqOAuth_->openId(), Value(name), answer.get("figureurl_1"));
}

// --- sign-in with the microblog

void ThirdSDKManager::sinaWeiboLogin() {
    isLogin_ = kSignIn;
    pendingProfile_.forget();
    sinaWeiboDoLogin();
}

void ThirdSDKManager::sinaWeiboDoLogin() {
    microblog_->authorize(setting("outside.weibo.redirectUri"), std::string(accounts::kMicroblogScope));
}

void ThirdSDKManager::didReceiveAuthorizeResponse(const platform::MicroblogAuthResponse& response) {
    if (response.status == platform::MicroblogSdk::kUserCancel) {
        // A cancel is reported whatever isLogin_ holds, and the previous authorisation stays in
        // wbAuthResponse_.
        tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboAuthWithWebFinish(true); });
        return;
    }
    if (response.status != platform::MicroblogSdk::kSuccess) return;
    // Must be stored before the switch: sinaWeiboGetUserInfo dereferences it without a check.
    wbAuthResponse_ = response;
    switch (isLogin_) {
        case kFollowing: sinaWeiboFocus(); break;
        case kSharing: tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboAuthWithWebFinish(false); }); break;
        case kSignIn:
            sinaWeiboGetUserInfo();
            // Says only that the authorisation came through. The profile request has just been
            // started, and the outcome of the binding follows in loginSuccess.
            tell([](ThirdSDKManagerDelegate& d) { d.thirdSDKLoginSuccess(); });
            break;
        default: break;
    }
}

void ThirdSDKManager::sinaWeiboGetUserInfo() {
    // Copied for the callback, so the profile is bound to the uid it was requested for even if
    // wbAuthResponse_ is replaced meanwhile.
    const std::string uid = wbAuthResponse_->userId;
    auto request = HttpRequest::withUrl(setting("hosts.weiboOpenApi") + std::string(accounts::kMicroblogProfilePath) +
                                        "?uid=" + Tools::urlEncode(uid) +
                                        "&access_token=" + Tools::urlEncode(wbAuthResponse_->accessToken));
    request->setTimeOutSeconds(accounts::kRequestTimeOut);
    std::weak_ptr<ThirdSDKManager> weak = weakFromThis<ThirdSDKManager>();
    request->setCompletionBlock([weak, uid](const std::shared_ptr<HttpRequest>& done) {
        auto self = weak.lock();
        if (!self) return;
        // An unreadable answer turns into an empty Value, which is no dictionary, so the check
        // below refuses it too.
        const Value profile = platform::json::parse(done->responseData()).value_or(Value());
        // Any error code is a refusal, whatever its number; so is an answer that is no profile.
        if (!profile.isDictionary() || profile.dictionary().contains("error_code")) {
            self->loginFailed();
            return;
        }
        self->bindProfile(accounts::kTagMicroblog, uid, profile["name"], profile["avatar_large"]);
    });
    request->setFailedBlock([weak](const std::shared_ptr<HttpRequest>&) {
        if (auto self = weak.lock()) self->loginFailed();
    });
    request->startAsynchronous();
}

// --- binding

void ThirdSDKManager::bindProfile(std::string_view tag, const std::string& uid, Value nickname, Value faceUrl) {
    // Hold first, then read back: nickname has been moved from by the next line, so the name sent
    // to the site must come from pendingProfile_.
    pendingProfile_.hold(std::move(nickname), std::move(faceUrl));
    outerLoginBind(std::string(tag), uid, pendingProfile_.nickname().stringValue());
}

std::string ThirdSDKManager::getToken(const std::string& tag, const std::string& uid, const std::string& name) {
    return AccountTools::getToken(tag, uid, name);
}

void ThirdSDKManager::outerLoginBind(const std::string& tag, const std::string& uid, const std::string& name) {
    // Every value is escaped: a uid or tag from an outside service must not change the query.
    auto request = HttpRequest::withUrl(ServiceHosts::app() + std::string(accounts::kBindPath) +
                                        "?tag=" + Tools::urlEncode(tag) + "&uid=" + Tools::urlEncode(uid) +
                                        "&name=" + Tools::urlEncode(name) + "&token=" + getToken(tag, uid, name) +
                                        "&client_info=" + Tools::urlEncode(Tools::getClientInfo()));
    request->setTimeOutSeconds(accounts::kRequestTimeOut);
    std::weak_ptr<ThirdSDKManager> weak = weakFromThis<ThirdSDKManager>();
    request->setCompletionBlock([weak](const std::shared_ptr<HttpRequest>& done) {
        auto self = weak.lock();
        if (!self) return;
        auto answer = platform::json::parse(done->responseData());
        // Only an answer that is not a dictionary fails here. One carrying an error code of the
        // site is passed on, and the delegate has to look at the code.
        if (!answer || !answer->isDictionary()) {
            self->loginFailed();
            return;
        }
        self->bindingAnswered(*answer);
    });
    request->setFailedBlock([weak](const std::shared_ptr<HttpRequest>&) {
        if (auto self = weak.lock()) self->loginFailed();
    });
    request->startAsynchronous();
}

void ThirdSDKManager::bindingAnswered(const Value& answer) {
    // Comes before the delegate is told, so a profile that gets stored is already in place when
    // the screen reacts.
    pendingProfile_.storeIfBound(answer);
    tell([&answer](ThirdSDKManagerDelegate& d) { d.loginSuccess(answer); });
}

void ThirdSDKManager::loginFailed() {
    pendingProfile_.forget();
    // Failure uses the same callback as success, with a dictionary whose code is the text "-1", so
    // receivers must read the code before treating the viewer as signed in.
    tell([](ThirdSDKManagerDelegate& d) { d.loginSuccess(Value(Dictionary{{"code", "-1"}})); });
}

}  // namespace tavo
