/*
 * Settles whether a play cycle gets pre-roll ads, fetches them and sends the reports on shown and
 * clicked ads. Requests share one queue and carry their protocol name in userInfo, by which the
 * finish and fail handlers tell them apart. requestAdSwitch starts the path: the stored switch, or
 * the server's answer when none is stored, leads to requestAd or to an answer without ads. The
 * outcome reaches the delegate through answer, where no list means playing without ads, or through
 * adManagerFaild when a deciding request fails.
 */
#include "app/player/VQAdManager.h"

#include <ctime>

#include "app/player/PlaybackKeys.h"
#include "app/services/AccountTools.h"
#include "app/services/NetworkTools.h"
#include "app/services/RandomNumbers.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

namespace tavo {

using platform::Dictionary;
using platform::HttpRequest;
using platform::Value;

namespace {

constexpr const char* kSwitchProtocol = "adswitchurl";
constexpr const char* kAdProtocol = "adurl";
constexpr const char* kUserExposureProtocol = "user";
constexpr const char* kSiteExposureProtocol = "Tavo";
constexpr const char* kClickProtocol = "click";
// The largest answers kept. The switch's is a few dozen bytes ({"data":{"ad_switch":1}});
// the ads' a list of a few ads of some hundred bytes each; the reports' answers are not
// read at all.
constexpr std::size_t kSwitchAnswerBytes = 64 << 10;
constexpr std::size_t kAdsAnswerBytes = 256 << 10;
constexpr std::size_t kReportAnswerBytes = 64 << 10;

std::size_t largestAnswerOf(std::string_view protocol) {
    if (protocol == kSwitchProtocol) return kSwitchAnswerBytes;
    return protocol == kAdProtocol ? kAdsAnswerBytes : kReportAnswerBytes;
}

// Carried by a switch request whose answer makes this cycle's decision.
constexpr const char* kDecidesKey = "decides";

std::string protocolOf(const HttpRequest& request) { return request.userInfo()["protocol"].stringValue(); }

// What the settings store holds under "ad_switch", as text; nothing when absent.
MaybeText storedSwitch() { return stringWithObject(StorageTools::valueForKey(playback::kAdSwitchKey)); }

// An absent field is written as an empty string, so its key is still there.
Value textOr(const MaybeText& text) { return Value(text.value_or("")); }

}  // namespace

VQAdManager::VQAdManager() {
    requestQueue_ = platform::make<platform::RequestQueue>();
    requestQueue_->setMaxConcurrentOperationCount(4);
    // The queue lives no longer than the manager, so the handlers may hold it plainly.
    requestQueue_->setRequestDidFinishHandler([this](const std::shared_ptr<HttpRequest>& r) { requestFinishedAd(r); });
    requestQueue_->setRequestDidFailHandler([this](const std::shared_ptr<HttpRequest>& r) { requestFailedAd(r); });
}

VQAdManager::~VQAdManager() {
    // Cleared before cancelling, so that a cancelled request cannot call back into an object being
    // destroyed.
    requestQueue_->clearHandlers();
    requestQueue_->cancelAllOperations();
}

void VQAdManager::send(const std::shared_ptr<HttpRequest>& request, const char* protocol) {
    request->setTimeOutSeconds(kRequestTimeOut);
    request->setMaximumResponseBytes(largestAnswerOf(protocol));
    // Extends what the caller has set instead of replacing it; otherwise the decides mark of a
    // switch request would be lost.
    Dictionary userInfo = request->userInfo().isDictionary() ? request->userInfo().dictionary() : Dictionary{};
    userInfo.set("protocol", protocol);
    request->setUserInfo(Value(std::move(userInfo)));
    requestQueue_->addOperation(request);
}

// With a switch in storage the cycle is decided at once, and the request only updates the stored
// value for later cycles. Without one the request carries the decides mark and the cycle waits for
// switchAnswered, which is why video_ is kept.
void VQAdManager::requestAdSwitch(const std::shared_ptr<Video>& video) {
    if (type_ == kTypeTopicPlayer) {
        answer(std::nullopt);
        return;
    }
    video_ = video;
    const MaybeText stored = storedSwitch();
    auto request = HttpRequest::withUrl(ServiceHosts::api() + "/phtml/switch.phtml");
    request->setUserInfo(Value(Dictionary{{kDecidesKey, !stored.has_value()}}));
    if (stored) {
        if (*stored == playback::kAdSwitchOn) {
            requestAd(video);
        } else {
            answer(std::nullopt);
        }
    }
    send(request, kSwitchProtocol);
}

std::string VQAdManager::paramWithVideo(const Video& video) {
    return platform::json::write(Value(Dictionary{{"vid", textOr(video.flvid())},
                                                  {"tag", textOr(video.tags())},
                                                  {"title", textOr(video.title())},
                                                  {"duration", textOr(video.duration())},
                                                  {"user_id", textOr(video.user_id())},
                                                  {"cid", textOr(video.cid())},
                                                  {"opera_id", textOr(video.opera_id())}}));
}

std::string VQAdManager::paramWithUserInfo() {
    const bool signedIn = AccountTools::isLogin();
    auto stored = [&](std::string_view key) {
        // Signed out, the values go as empty strings even if storage still holds some.
        return Value(signedIn ? StorageTools::valueForKey(key).stringValue() : "");
    };
    return platform::json::write(Value(Dictionary{{"userid", stored(keys::kUserId)},
                                                  {"nickname", stored(keys::kNickname)},
                                                  {"user_hex", stored(keys::kUserHex)}}));
}

// The digest runs over labels and values joined in this order without separators, so changing a
// label or the order changes the id. A missing idfa adds nothing.
std::string VQAdManager::acsuid() {
    auto bundle = platform::Bundle::main();
    return Tools::md5("app_name" + bundle->infoValue("CFBundleDisplayName").stringValue() + "model" +
                      Tools::getDeviceModel() + "os" + Tools::getDeviceOS() + "package_name" +
                      bundle->bundleIdentifier() + "uniqid" + Tools::idfa().value_or(""));
}

std::string VQAdManager::adRequestJson(const Video& video) {
    // Each part is written by the JSON writer and read back, so that no title, tag or
    // device text can break the object or add keys to it.
    auto part = [](const std::string& text) { return platform::json::parse(text).value_or(Value(Dictionary{})); };
    // A part that cannot be read back goes as an empty object, so the three keys are still
    // present.
    return platform::json::write(Value(Dictionary{{"video_info", part(paramWithVideo(video))},
                                                  {"client_info", part(Tools::getAdClientInfo(acsuid()))},
                                                  {"user_info", part(paramWithUserInfo())}}));
}

std::string VQAdManager::adRequestUrl() {
    const auto seconds = static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970);
    // Made unsigned first, since a negative remainder would leave the range 100000 to 999999 and
    // its six digits. Example: 1234567 % 900000 is 334567, which gives 434567.
    const std::int64_t random = static_cast<std::uint32_t>(randomInt32()) % 900000 + 100000;
    return ServiceHosts::ads() + "/api/" + std::to_string(seconds) + std::to_string(random) + "/api.ad_167.json";
}

void VQAdManager::requestAd(const std::shared_ptr<Video>& video) {
    // The delegate waits for an outcome, so a missing video is answered too instead of being
    // dropped.
    if (!video) {
        answer(std::nullopt);
        return;
    }
    auto request = HttpRequest::withUrl(adRequestUrl());
    request->setMethod(HttpRequest::Method::Post);
    request->addPostValue("json", Value(adRequestJson(*video)));
    send(request, kAdProtocol);
}

// Only the address is used. The answer to a report goes unread, as requestFinishedAd has no branch
// for its protocol.
void VQAdManager::requestUserExposure(double /*position*/, const std::string& url) {
    send(HttpRequest::withUrl(url), kUserExposureProtocol);
}

// The address must not have a query of its own, as the "?" is added here. With urlagrs "a=1" the
// end is "&a=1"; without it a bare "&" remains.
std::string VQAdManager::siteReportUrl(const std::string& address, const AdModule& module) {
    return address + "?acsuid=" + acsuid() + "&" + module.urlagrs().value_or("");
}

void VQAdManager::requestTavoExposure(const AdModule& module, const std::string& url) {
    send(HttpRequest::withUrl(siteReportUrl(url, module)), kSiteExposureProtocol);
}

void VQAdManager::requestTavoClick(const AdModule& module) {
    if (!module.acs_clickurl()) return;
    send(HttpRequest::withUrl(siteReportUrl(*module.acs_clickurl(), module)), kClickProtocol);
}

// Reports still on their way are dropped too.
void VQAdManager::cancelAllRequest() { requestQueue_->cancelAllOperations(); }

void VQAdManager::answer(const std::optional<AdModule::List>& modules) {
    if (auto delegate = delegate_.lock()) delegate->adManagerWithAdMouduls(modules);
}

void VQAdManager::requestFinishedAd(const std::shared_ptr<HttpRequest>& request) {
    const std::string protocol = protocolOf(*request);
    if (protocol == kSwitchProtocol) {
        switchAnswered(request);
    } else if (protocol == kAdProtocol) {
        adsAnswered(request);
    }
}

void VQAdManager::switchAnswered(const std::shared_ptr<HttpRequest>& request) {
    auto body = platform::json::parse(request->responseData());
    const MaybeText value = body ? stringWithObject((*body)["data"]["ad_switch"]) : std::nullopt;
    // Saved whether or not this answer decides; an answer that cannot be read leaves the stored
    // value alone.
    if (value) StorageTools::saveValueWithKey(playback::kAdSwitchKey, Value(*value));
    if (!request->userInfo()[kDecidesKey].boolValue()) return;
    if (value == playback::kAdSwitchOn) {
        requestAd(video_);
    } else {
        answer(std::nullopt);
    }
}

void VQAdManager::adsAnswered(const std::shared_ptr<HttpRequest>& request) {
    const std::string text = request->responseString().value_or("");
    // An HTML page in place of the JSON list means no ads.
    if (text.size() > 5 && text.starts_with("<html>")) {
        answer(std::nullopt);
        return;
    }
    auto body = platform::json::parse(text);
    if (!body || !body->isArray()) {
        answer(std::nullopt);
        return;
    }
    // The first element of type 1 settles the outcome: with types 2, 1, 1 the second element's
    // ad_list is used and the third is not looked at. An empty list is turned into no list, so a
    // delegate given a list can count on an ad in it.
    for (const Value& element : body->array()) {
        if (stringWithObject(element["type"]) != "1") continue;
        auto modules = AdModule::adModulesWithDictionary(element["ad_list"]);
        answer(modules && !modules->empty() ? modules : std::nullopt);
        return;
    }
    answer(std::nullopt);
}

// Tells the delegate only about requests the cycle waits for: the ad request, or a switch request
// with the decides mark. Failed reports and mere switch updates pass silently.
void VQAdManager::requestFailedAd(const std::shared_ptr<HttpRequest>& request) {
    const auto& error = request->error();
    // A cancelled request has no outcome to give, so the delegate hears nothing.
    if (error && error->description() == platform::kRequestCancelledText) return;
    const std::string protocol = protocolOf(*request);
    const bool decides =
        protocol == kAdProtocol || (protocol == kSwitchProtocol && request->userInfo()[kDecidesKey].boolValue());
    if (!decides) return;
    // A time-out plays the cycle without ads; so does an answer too large to read, which is
    // an answer without a usable switch or ad list.
    const bool noAds = error && (error->kind == platform::HttpErrorKind::TimedOut ||
                                 error->kind == platform::HttpErrorKind::AnswerTooLarge);
    if (noAds) {
        answer(std::nullopt);
        return;
    }
    Dictionary failure = error ? error->details : Dictionary{};
    failure.set(keys::kNetworkResultType, NetworkTools::kTransportFailure);
    if (auto delegate = delegate_.lock()) delegate->adManagerFaild(failure);
}

}  // namespace tavo
