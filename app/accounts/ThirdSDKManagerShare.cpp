// The share half of the bridge: each service's send and the mapping of its answer, the web
// shares, and following the site's microblog account.

#include "app/accounts/AccountKeys.h"
#include "app/accounts/ShareMessages.h"
#include "app/accounts/ShareParams.h"
#include "app/accounts/ThirdSDKManager.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

// Both item types are reduced to the same kind of parameter dictionary, so the senders below never
// need to know whether a video or a topic is being shared.
Dictionary ThirdSDKManager::getShareParamsWithVideo(const Video& video) { return ShareParams::withVideo(video); }
Dictionary ThirdSDKManager::getShareParamsWithTopicItem(const VQTopicItem& topic) {
    return ShareParams::withTopicItem(topic);
}

void ThirdSDKManager::qqShareVideo(const Video& video) { qqShare(getShareParamsWithVideo(video)); }
void ThirdSDKManager::qqshareTopicItem(const VQTopicItem& topic) { qqShare(getShareParamsWithTopicItem(topic)); }
// The session scene is for a share into a conversation; the two ToFriends methods below differ
// from this pair only in passing the timeline scene.
void ThirdSDKManager::weixinShareVideo(const Video& video) {
    weixinShare(getShareParamsWithVideo(video), platform::ChatApi::kSceneSession);
}
void ThirdSDKManager::weixinShareTopic(const VQTopicItem& topic) {
    weixinShare(getShareParamsWithTopicItem(topic), platform::ChatApi::kSceneSession);
}
void ThirdSDKManager::weixinShareVideoToFriends(const Video& video) {
    weixinShare(getShareParamsWithVideo(video), platform::ChatApi::kSceneTimeline);
}
void ThirdSDKManager::weixinShareTopicToFriends(const VQTopicItem& topic) {
    weixinShare(getShareParamsWithTopicItem(topic), platform::ChatApi::kSceneTimeline);
}
void ThirdSDKManager::sinaWeiboShareVideo(const Video& video) { sinaWeiboShare(getShareParamsWithVideo(video)); }
void ThirdSDKManager::sinaWeiboShareTopicItem(const VQTopicItem& topic) {
    sinaWeiboShare(getShareParamsWithTopicItem(topic));
}
void ThirdSDKManager::moxtelShareVideo(const Video& video) { moxtelShare(getShareParamsWithVideo(video)); }
void ThirdSDKManager::moxtelShareTopic(const VQTopicItem& topic) { moxtelShare(getShareParamsWithTopicItem(topic)); }

// --- QQ and QQ Zone

void ThirdSDKManager::qqShare(const Dictionary& params) {
    // isLogin_ holds the purpose of the current exchange. It is set before anything is sent, so a
    // callback that depends on the purpose finds the right one.
    isLogin_ = kSharing;
    // Title and web address are both required: with either one absent nothing is sent and the
    // delegate gets no call.
    if (!params.contains(accounts::kTitle) || !params.contains(accounts::kWebUrl)) return;
    // A message QQ never took would leave the share open: it is a failure.
    if (qqMessages_->sendMessage(ShareMessages::qqItem(params)) != platform::QQMessageApi::kSent)
        tell([](ThirdSDKManagerDelegate& d) { d.qqShareFailed(-2); });
}

// QQ answers with text, not a number. "0" is success, "-4" is the user's cancel and becomes -1,
// and any other text becomes -2.
void ThirdSDKManager::onQQSendAnswer(const std::string& result) {
    if (result == "0")
        tell([](ThirdSDKManagerDelegate& d) { d.qqShareSuccess(); });
    else
        tell([cancelled = result == "-4"](ThirdSDKManagerDelegate& d) { d.qqShareFailed(cancelled ? -1 : -2); });
}

// Only a share that could not start is reported here, as -5. Once addShare accepts it, the outcome
// comes through addShareResponse.
void ThirdSDKManager::qqWebShare(const Dictionary& params) {
    if (!qqOAuth_->addShare(ShareMessages::qqZoneShare(params)))
        tell([](ThirdSDKManagerDelegate& d) { d.qqShareFailed(-5); });
}

// The web answer has no separate cancel case: every non-zero retCode is reported as -2.
void ThirdSDKManager::addShareResponse(int retCode, const Dictionary&) {
    if (retCode != 0)
        tell([](ThirdSDKManagerDelegate& d) { d.qqShareFailed(-2); });
    else
        tell([](ThirdSDKManagerDelegate& d) { d.qqShareSuccess(); });
}

// --- the chat app

void ThirdSDKManager::weixinShare(const Dictionary& params, int scene) {
    // Tested before sending, so that a missing app is reported as -6 and stays distinct from a
    // refused request, which is -2.
    if (!chat_->isAppInstalled()) {
        tell([](ThirdSDKManagerDelegate& d) { d.weixinShareFailed(-6); });
        return;
    }
    // A true result is not yet a success: the outcome of an accepted request is reported by
    // onChatResponse.
    if (!chat_->sendReq(ShareMessages::chatMessage(params), false, scene))
        tell([](ThirdSDKManagerDelegate& d) { d.weixinShareFailed(-2); });
}

// The chat app's numbers and the delegate's overlap with different meanings, so they must not be
// passed through. An errCode of -2 is a cancel and is reported as -1, while an errCode of -1 is
// reported as -2.
void ThirdSDKManager::onChatResponse(int errCode) {
    if (errCode == 0)
        tell([](ThirdSDKManagerDelegate& d) { d.weixinShareSuccess(); });
    else
        tell([errCode](ThirdSDKManagerDelegate& d) { d.weixinShareFailed(errCode == -2 ? -1 : -2); });
}

// --- the microblog

void ThirdSDKManager::sinaWeiboShare(const Dictionary& params) {
    // Three routes follow: the installed app sends the message itself and needs no session here;
    // without the app and without a valid session, web authorisation starts; without the app but
    // with a valid session, the delegate is told at once that it can go on.
    isLogin_ = kSharing;
    if (microblog_->isAppInstalled()) {
        const MicroblogMessage message = messageToShare(params);
        if (!microblog_->sendMessage(message.text, message.imageData))
            tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboShareFailed(-4); });
    } else if (!isSinaWeiboSessionValid()) {
        // Announced before the sign-in starts, so the delegate hears of the authorisation before
        // it can hear of its end.
        tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboAuthWithWeb(); });
        sinaWeiboDoLogin();
    } else {
        // Nothing is posted on this route. The false means "not cancelled", the same signal the
        // delegate gets after a fresh authorisation; the post itself is made by sinaWeiboWebShare.
        tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboAuthWithWebFinish(false); });
    }
}

// A session needs a token, a user id and an expiry later than now, in seconds since 1970. The
// comparison is strict: with an expiry of 1000 the session is valid at 999.5 and no longer valid
// at 1000.
bool ThirdSDKManager::isSinaWeiboSessionValid() const {
    return wbAuthResponse_ && !wbAuthResponse_->accessToken.empty() && !wbAuthResponse_->userId.empty() &&
           wbAuthResponse_->expirationDate > platform::Date::now().timeIntervalSince1970;
}

ThirdSDKManager::MicroblogMessage ThirdSDKManager::messageToShare(const Dictionary& params) const {
    return ShareMessages::microblogMessage(params);
}

void ThirdSDKManager::didReceiveSendResponse(int status) {
    using platform::MicroblogSdk;
    // This first switch deals with the statuses that are not failures to report: success has its
    // own call, and the two silent ones end here without any call. Only the rest reach the mapping
    // below.
    switch (status) {
        case MicroblogSdk::kSuccess: tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboShareSuccess(); }); return;
        case MicroblogSdk::kUnsupport:
        case MicroblogSdk::kUnknown: return;
        default: break;
    }
    // The fallback for a status that neither switch names: it passes both default branches and is
    // reported as -2.
    int code = -2;
    switch (status) {
        case MicroblogSdk::kUserCancel: code = -1; break;
        case MicroblogSdk::kSentFail: code = -4; break;
        case MicroblogSdk::kAuthDeny: code = -5; break;
        case MicroblogSdk::kUserCancelInstall: code = -6; break;
        default: break;
    }
    tell([code](ThirdSDKManagerDelegate& d) { d.sinaWeiboShareFailed(code); });
}

void ThirdSDKManager::sinaWeiboWebShare(const Dictionary& params) {
    Dictionary form{{"status", ShareMessages::microblogStatus(params)},
                    {"url", params.get(accounts::kImageUrl).stringValue()}};
    // The token is added from whatever authorisation is held, without a look at its expiry;
    // sinaWeiboShare makes that check before it tells the delegate to go on.
    if (wbAuthResponse_) form.set("access_token", wbAuthResponse_->accessToken);
    // The bridge is passed as a weak pointer, so this argument does not keep it alive. The answer
    // comes to didFinishLoadingWithResult or didFailWithError, which recognise the request by its
    // address.
    platform::MicroblogRequest::requestWithURL(
        platform::Config::shared().text("hosts.weiboOpenApi") + std::string(accounts::kMicroblogApiPrefix) +
            std::string(accounts::kMicroblogPostPath),
        form, "POST", std::weak_ptr<platform::MicroblogRequestDelegate>(sharedFromThis<ThirdSDKManager>()));
}

// The purpose is set before the session check because the sign-in also needs it. Without a valid
// session this call only starts the sign-in and sends no follow request.
void ThirdSDKManager::sinaWeiboFocus() {
    isLogin_ = kFollowing;
    if (!isSinaWeiboSessionValid()) {
        sinaWeiboDoLogin();
        return;
    }
    requestWithURLForFocus(std::string(accounts::kMicroblogFollowPath),
                           Dictionary{{"screen_name", accounts::kOfficialMicroblogName}}, "POST",
                           std::weak_ptr<platform::MicroblogRequestDelegate>(sharedFromThis<ThirdSDKManager>()));
}

void ThirdSDKManager::requestWithURLForFocus(const std::string& path, std::optional<Dictionary> params,
                                             const std::string& httpMethod,
                                             std::weak_ptr<platform::MicroblogRequestDelegate> delegate) {
    isLogin_ = kFollowing;
    Dictionary form = params.value_or(Dictionary());
    // The service needs a token for this request, so without one nothing is sent and the delegate
    // is not called.
    if (!wbAuthResponse_ || wbAuthResponse_->accessToken.empty()) return;
    form.set("access_token", wbAuthResponse_->accessToken);
    platform::MicroblogRequest::requestWithURL(
        platform::Config::shared().text("hosts.weiboOpenApi") + std::string(accounts::kMicroblogApiPrefix) + path, form,
        httpMethod, std::move(delegate));
}

// Follow and share requests share this callback and are told apart by the end of the address.
// Whatever does not end in the follow path counts as a share, so a new kind of request sent with
// this delegate would need its own branch.
void ThirdSDKManager::didFinishLoadingWithResult(const std::string& url, const Value&) {
    if (platform::hasSuffix(url, accounts::kMicroblogFollowPath))
        tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboFocusSuccess(); });
    else
        tell([](ThirdSDKManagerDelegate& d) { d.sinaWeiboShareSuccess(); });
}

void ThirdSDKManager::didFailWithError(const std::string& url, const Dictionary& information) {
    const int code = information.get("error")["error_code"].intValue();
    if (platform::hasSuffix(url, accounts::kMicroblogFollowPath)) {
        // A follow error keeps the service's own code, because the about page compares it with its
        // code for an account already followed. Share errors are mapped to the delegate's codes
        // instead.
        tell([code](ThirdSDKManagerDelegate& d) { d.sinaWeiboFocusError(code); });
        return;
    }
    // Posting the same content again is a refusal too: nothing new reached the microblog.
    const int shareCode = code == accounts::kMicroblogPostingTooOften ? -3 : -2;
    tell([shareCode](ThirdSDKManagerDelegate& d) { d.sinaWeiboShareFailed(shareCode); });
}

// --- Moxtel

void ThirdSDKManager::moxtelShare(const Dictionary&) {
    // The parameters are not used at this stage, which only settles the authorisation. The caller
    // keeps them and passes them to moxtelWebShare after moxtelAuthWithWebFinish(false).
    isLogin_ = kSharing;
    if (moxtel_->isSessionValid()) {
        tell([](ThirdSDKManagerDelegate& d) { d.moxtelAuthWithWebFinish(false); });
        return;
    }
    moxtelDoLogin();
}

void ThirdSDKManager::moxtelDoLogin() {
    // The scope goes in before login, so that the sign-in asks for these permissions.
    moxtel_->setScope(std::vector<std::string>(accounts::kMoxtelScope.begin(), accounts::kMoxtelScope.end()));
    moxtel_->login(std::weak_ptr<platform::MoxtelSdkDelegate>(sharedFromThis<ThirdSDKManager>()));
    // Asked after login, since only that call can have opened the window; when no window is
    // showing the delegate is not told of one.
    if (moxtel_->isLoginWindowShowing()) tell([](ThirdSDKManagerDelegate& d) { d.moxtelAuthWithWeb(); });
}

void ThirdSDKManager::moxtelDidLogin() {
    // A sign-in made for another purpose is not reported here, as the delegate would take it as
    // leave to go on with a share.
    if (isLogin_ == kSharing) tell([](ThirdSDKManagerDelegate& d) { d.moxtelAuthWithWebFinish(false); });
}

void ThirdSDKManager::moxtelLoginCancelled() { moxtLoginCancelded(); }

// Unlike moxtelDidLogin, this reports the cancel whatever purpose isLogin_ holds.
void ThirdSDKManager::moxtLoginCancelded() {
    tell([](ThirdSDKManagerDelegate& d) { d.moxtelAuthWithWebFinish(true); });
}

void ThirdSDKManager::moxtelLoginOut() {
    moxtel_->logout(std::weak_ptr<platform::MoxtelSdkDelegate>(sharedFromThis<ThirdSDKManager>()));
}

// Sends the comment and the page address; requestDidFinish or requestFailed reports the result
// under the service name kPutShareUrlService.
void ThirdSDKManager::moxtelWebShare(const Dictionary& params) {
    moxtel_->putShareURL(ShareMessages::moxtelComment(params), params.get(accounts::kWebUrl).stringValue(),
                         std::weak_ptr<platform::MoxtelSdkDelegate>(sharedFromThis<ThirdSDKManager>()));
}

// Answers for other Moxtel services also pass through here and must not be reported as a share.
void ThirdSDKManager::requestDidFinish(const std::string& service, const Value&) {
    if (service == platform::MoxtelSdk::kPutShareUrlService)
        tell([](ThirdSDKManagerDelegate& d) { d.moxtelShareSuccess(); });
}

void ThirdSDKManager::requestFailed(const std::string& service, const Dictionary& information) {
    if (service != platform::MoxtelSdk::kPutShareUrlService) return;
    const std::string code = information.get("code").stringValue();
    bool tooOften = false;
    // The code is compared as text by its ending, so one match with any listed suffix is enough to
    // turn -2 into -3.
    for (std::string_view suffix : accounts::kMoxtelTooOftenSuffixes) tooOften |= platform::hasSuffix(code, suffix);
    tell([tooOften](ThirdSDKManagerDelegate& d) { d.moxtelShareFailed(tooOften ? -3 : -2); });
}

}  // namespace tavo
