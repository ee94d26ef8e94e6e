/*
 * Sends the two recommend-feed requests, or reads their stored answers, and turns each network
 * outcome into a notification. The request name put into the user-info on sending comes back with
 * the outcome, and broadcast builds the notification name from it, so both requests share one path
 * for success and failure.
 */
#include "app/home/HomeDataHelper.h"

#include "app/home/HomeKeys.h"
#include "app/home/ResultDictionary.h"
#include "app/services/CacheTools.h"
#include "app/services/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<HomeDataHelper> HomeDataHelper::sharedHelper() { return platform::sharedInstance<HomeDataHelper>(); }

ProtocolTools& HomeDataHelper::protocolTools() {
    // The delegate is set before the first request can go out. It needs a shared pointer to this
    // object, which a constructor could not yet give.
    if (!protocolTools_) {
        protocolTools_ = ProtocolTools::sharedProtocolTools();
        protocolTools_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<HomeDataHelper>()));
    }
    return *protocolTools_;
}

std::optional<HomeDataHelper::Dictionary> HomeDataHelper::getTopRecommendFromeCache(bool fromCache) {
    // An empty result means nothing is stored when fromCache is true, but only that the answer
    // will follow by notification when it is false.
    if (fromCache) return ProtocolCacheTools::sharedProtocolCacheTools()->getTopRecommendFromCache();
    getTopRecommend();
    return std::nullopt;
}

std::optional<HomeDataHelper::Dictionary> HomeDataHelper::getRecommendVideosFromeCache(bool fromCache) {
    if (fromCache) return ProtocolCacheTools::sharedProtocolCacheTools()->getRecommendVideosFromCache();
    getRecommendVideos();
    return std::nullopt;
}

// Both answers go to the response cache: the next start fills the feed from them.
void HomeDataHelper::getTopRecommend() {
    // This name has to equal kTopRecommendResultNotification without its suffix, or listeners
    // would miss the outcome.
    protocolTools().getTopRecommendWithUserInfo(Dictionary{{std::string(keys::kProtocol), home::kGetTopRecommend}},
                                                ProtocolTools::kNetworkAndStore);
}

void HomeDataHelper::getRecommendVideos() {
    protocolTools().getRecommendVideosWithUserInfo(
        Dictionary{{std::string(keys::kProtocol), home::kGetRecommendVideos}}, ProtocolTools::kNetworkAndStore);
}

void HomeDataHelper::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    broadcast(userInfo, true, result);
}

void HomeDataHelper::protocolErrorWithResult(const platform::Value& result, const Dictionary& userInfo) {
    broadcast(userInfo, false, result);
}

void HomeDataHelper::broadcast(const Dictionary& userInfo, bool success, platform::Value data) {
    // "getTopRecommend" becomes "getTopRecommendResultNotification" for success and failure alike;
    // listeners tell them apart by resultValue.
    std::string name = userInfo.get(std::string(keys::kProtocol)).stringValue() + home::kResultNotificationSuffix;
    auto object =
        platform::make<ResultDictionary>(Dictionary{{home::kResultValueKey, success}, {home::kData, std::move(data)}});
    platform::NotificationCenter::defaultCenter().post(std::move(name), std::move(object));
}

}  // namespace tavo
