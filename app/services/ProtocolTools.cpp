/*
 * Turns API calls into catalogue requests and hands their outcomes to a delegate. A request goes
 * through send: one for the cached endpoint passes the cache policy in requestProtocolWithParams,
 * which may answer from the cache before it asks the network, and the others go straight to
 * requestWithParamDictionary. The policy of a request travels in its user-info, not in a member,
 * so requests with different options can run side by side on one client.
 * networkFinishWithDictionary and networkFailWithDictionary read it back there to decide whether
 * to store the answer or fall back on a stored one.
 */
#include "app/services/ProtocolTools.h"

#include "app/services/CacheTools.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/MainThread.h"

namespace tavo {
using platform::Dictionary;
using platform::Value;

namespace {

// A request sent with store option 32 keeps its answer this long, and a failed repeat of
// it is answered with that stored answer.
constexpr std::int64_t kFallbackInterval = 600;

// Whole seconds since 1970; the fraction is cut off.
std::int64_t now() { return static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970); }

// One check for all clients, empty until setOfflinePlayingCheck fills it. Being a local static, it
// is built on first use.
std::function<bool()>& offlinePlayingCheck() {
    static std::function<bool()> check;
    return check;
}

// The check is tested before the call because calling an empty std::function throws.
bool isPlayingOffline() {
    const auto& check = offlinePlayingCheck();
    return check && check();
}

}  // namespace

std::shared_ptr<ProtocolTools> ProtocolTools::sharedProtocolTools() { return platform::make<ProtocolTools>(); }

ProtocolTools::~ProtocolTools() { delegate_.reset(); }

void ProtocolTools::setOfflinePlayingCheck(std::function<bool()> check) { offlinePlayingCheck() = std::move(check); }

void ProtocolTools::setDelegate(std::weak_ptr<ProtocolToolsDelegate> delegate) {
    TAVO_ASSERT_MAIN_THREAD();
    // expired() is true both when no delegate was ever set and when the last one has been
    // destroyed, so requests started for an owner that is gone do not report to the new one. While
    // the old delegate is alive nothing is cancelled: the delegate is looked up at delivery, so
    // answers still under way go to the new one.
    if (delegate_.expired()) cancelAllProtocolRequest();
    delegate_ = std::move(delegate);
}

// Accepts a single part and gives it back unchanged; a sum such as 9, or 0, gives -1, which tells
// requestProtocolWithParams to try the option as a combination.
int ProtocolTools::getFromCacheAndRequestOptionWithOption(int option) {
    for (int read : {1, 2, 4, 8, 16, 32})
        if (option == read) return read;
    return -1;
}

// Splits a combined option and calls the block exactly once, before returning, so a caller may
// capture locals by reference. An option outside the list gives -1 for both parts.
void ProtocolTools::getCacheRequestResponseOption(int option, const std::function<void(int, int)>& block) {
    for (int combined : {9, 10, 12, 17, 18, 20, 33, 34, 36}) {
        if (option != combined) continue;
        // The list holds no sums other than read plus store, so the ranges are enough to tell the
        // store part: 34 is at least 33, so store is 32 and read is 34 - 32 = 2; 20 gives store 16
        // and read 4.
        const int store = option >= 33 ? 32 : option >= 17 ? 16 : 8;
        block(option - store, store);
        return;
    }
    block(-1, -1);
}

void ProtocolTools::requestProtocolWithParams(const Dictionary& params, const Dictionary& userInfo, int fromCache,
                                              bool cacheResponse, std::int64_t expiry) {
    requestProtocolWithParams(params, ServiceHosts::cachedApiUrl(), userInfo, fromCache, cacheResponse, expiry);
}

// Runs in a fixed order: split the option, try the cache, check the network, then send. The cache
// comes before the network check, so a stored answer can be delivered without a connection.
void ProtocolTools::requestProtocolWithParams(const Dictionary& params, const std::string& url,
                                              const Dictionary& userInfo, int fromCache, bool cacheResponse,
                                              std::int64_t expiry) {
    TAVO_ASSERT_MAIN_THREAD();
    // A bare value ends up in read and leaves store at -1, even 8, 16 or 32. A bare 8 therefore
    // looks in the cache and then sends the request, with storing left to cacheResponse, whereas 9
    // is read 1 and store 8.
    int read = getFromCacheAndRequestOptionWithOption(fromCache);
    int store = -1;
    if (read == -1) getCacheRequestResponseOption(fromCache, [&](int r, int s) { read = r, store = s; });

    // Read 1 and the unknown -1 skip the cache; 2, 4 and the bare 8, 16 and 32 look there first.
    if (read > 1) {
        // The lookup uses the interval the answer is stored under: 600 for store 32, otherwise the
        // expiry given by the caller. networkFinishWithDictionary must keep to the same choice.
        const double interval = store == 32 ? static_cast<double>(kFallbackInterval) : static_cast<double>(expiry);
        const auto cached = CacheTools::sharedCacheTools()->getResultFromProtocolPramas(params, interval);
        auto delegate = delegate_.lock();
        if (cached && delegate && delegate->respondsToProtocolFinish()) {
            delegate->protocolFinishWithResult(*cached, userInfo);
            // The return sits inside the delivery branch on purpose: with read 2, a cached answer
            // that no delegate could take does not stop the request. With read 4 the same delegate
            // can be called now and again when the request ends.
            if (read == 2) return;
        }
    }

    // The entries are added to a copy, after the caller's own, so they win over equal keys. The
    // direct callbacks in this method pass on the caller's userInfo without them.
    Dictionary info = userInfo;
    info.set(keys::kProtocolParams, params);
    info.set(keys::kReadOption, read);
    info.set(keys::kStoreOption, store);
    info.set(keys::kExpiryInterval, expiry);

    // Without a network nothing is sent and the delegate gets an error with an empty value before
    // this method returns. After read 4 it may already have had the cached answer, so it must cope
    // with both. The offline check silences the toast but not the error.
    if (Tools::reachabilityStatus() == 0) {
        if (!isPlayingOffline()) Tools::showToastInWindow(keys::kNoNetworkToast);
        auto delegate = delegate_.lock();
        if (delegate && delegate->respondsToProtocolError()) delegate->protocolErrorWithResult(Value(), userInfo);
        return;
    }
    // A store part overrides the caller's flag: 8 and 32 switch it on, 16 switches it off, and -1
    // leaves cacheResponse as it came.
    bool cacheFlag = cacheResponse;
    if (store == 8)
        cacheFlag = true;
    else if (store == 16)
        cacheFlag = false;
    else if (store == 32) {
        // Set for store 32 alone; both network callbacks read it back as the interval of the
        // stored answer.
        info.set(keys::kStoreInterval, kFallbackInterval);
        cacheFlag = true;
    }
    requestWithParamDictionary(params, url, info, cacheFlag);
}

// Stores the answer if the policy allows, then delivers it. An answer with another error code is
// not stored but still arrives as a finish, so the delegate has to look at the code itself.
void ProtocolTools::networkFinishWithDictionary(const Dictionary& result, const Dictionary& userInfo, bool isCache) {
    TAVO_ASSERT_MAIN_THREAD();
    const Value& code = result.get(keys::kError)[keys::kCode];
    // The type is tested first, so a code that is the text "0" does not count as success.
    if (code.isNumber() && code.integerValue() == 0) {
        const Value& params = userInfo.get(keys::kProtocolParams);
        const std::int64_t store = userInfo.get(keys::kStoreOption).integerValue();
        const std::int64_t expiry = userInfo.get(keys::kExpiryInterval).integerValue();
        // Empty means do not store, which is the outcome for store 16 and for -1 without the flag.
        // With an expiry of 300, store 8 keeps the answer under 300 and store 32 under its own
        // 600.
        std::optional<std::int64_t> interval;
        if (store == 8 || (store == -1 && isCache))
            interval = expiry;
        else if (store == 32)
            interval = userInfo.get(keys::kStoreInterval).integerValue();
        // Stored before the delivery, so a delegate that asks again from inside its callback meets
        // the new answer in the cache rather than the previous one.
        if (interval) CacheTools::sharedCacheTools()->storeWithProtocolParams(params.dictionary(), result, *interval);
    }
    deliverFinish(result, userInfo);
}

// Reports a failure, unless store 32 finds an earlier answer to the same params. That answer
// arrives as a normal finish and replaces the error; if there is none, or the delegate takes no
// finish, the error is offered instead. With the delegate gone the cache is not even read.
void ProtocolTools::networkFailWithDictionary(const Dictionary& failure, const Dictionary& userInfo, bool) {
    TAVO_ASSERT_MAIN_THREAD();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (userInfo.get(keys::kStoreOption).integerValue() == 32 && delegate->respondsToProtocolFinish()) {
        const double interval = userInfo.get(keys::kStoreInterval).doubleValue();
        if (auto cached = CacheTools::sharedCacheTools()->getResultFromProtocolPramas(
                userInfo.get(keys::kProtocolParams).dictionary(), interval)) {
            delegate->protocolFinishWithResult(*cached, userInfo);
            return;
        }
    }
    if (delegate->respondsToProtocolError()) delegate->protocolErrorWithResult(Value(failure), userInfo);
}

// An answer is dropped when the delegate is gone or does not take finishes. The locked pointer
// keeps the delegate alive during the call.
void ProtocolTools::deliverFinish(const Dictionary& result, const Dictionary& userInfo) {
    auto delegate = delegate_.lock();
    if (delegate && delegate->respondsToProtocolFinish()) delegate->protocolFinishWithResult(result, userInfo);
}

// MARK: - Request types

RequestCatalogue ProtocolTools::catalogue() { return RequestCatalogue(SignedInUser::current()); }

// A request's fixed user-info replaces the caller's entirely; the two are not merged here. Callers
// with entries to add go through sendWithContext.
void ProtocolTools::send(const CatalogueRequest& request, const Dictionary& userInfo, int fromCache) {
    const Dictionary& info = request.fixedUserInfo ? *request.fixedUserInfo : userInfo;
    // The cache option matters in this branch alone. On the other endpoint it is ignored, no
    // policy entries are added and the cache flag is false.
    if (request.endpoint == Endpoint::Cached)
        requestProtocolWithParams(request.params, request.url, info, fromCache, request.cacheFlag, request.expiry);
    else
        requestWithParamDictionary(request.params, request.url, info, false);
}

// The pattern of the methods below: the catalogue supplies params, URL, flag and expiry, and send
// does the rest. catalogue() is built for every call, so a request uses whoever
// SignedInUser::current() gives at that moment.
void ProtocolTools::getTopRecommendWithUserInfo(const Dictionary& userInfo, int fromCache) {
    send(catalogue().getTopRecommend(), userInfo, fromCache);
}
void ProtocolTools::getRecommendVideosWithUserInfo(const Dictionary& userInfo, int fromCache) {
    send(catalogue().getRecommendVideos(), userInfo, fromCache);
}
void ProtocolTools::getChannelsWithUserInfo(const Dictionary& userInfo, int fromCache) {
    send(catalogue().getChannels(), userInfo, fromCache);
}
void ProtocolTools::getChannelsVideosWithChannelID(const Value& channelId, int start, int number, const Value& isPre,
                                                   const Dictionary& userInfo, int fromCache) {
    send(catalogue().getChannelsVideosWithChannelID(channelId, start, number, isPre), userInfo, fromCache);
}
void ProtocolTools::getVideoDetailWithMID(const Value& mid, const Dictionary& userInfo, int fromCache) {
    send(catalogue().getVideoDetailWithMID(mid), userInfo, fromCache);
}
void ProtocolTools::getVideoDetailWithFlvid(const Value& videoId, std::string_view keyName, const Dictionary& userInfo,
                                            int fromCache) {
    send(catalogue().getVideoDetailWithFlvid(videoId, keyName), userInfo, fromCache);
}
void ProtocolTools::getVideoListWithMID(const Value& seriesId, const Value& start, const Value& number,
                                        const Dictionary& userInfo, int fromCache) {
    send(catalogue().getVideoListWithMID(seriesId, start, number), userInfo, fromCache);
}
void ProtocolTools::getVideoListWithAID(const Value& albumId, const Value& start, const Value& number,
                                        const Dictionary& userInfo, int fromCache) {
    send(catalogue().getVideoListWithAID(albumId, start, number), userInfo, fromCache);
}
void ProtocolTools::getTopVideoWithFlvid(const Value& videoId, const Dictionary& userInfo, int fromCache) {
    send(catalogue().getTopVideoWithFlvid(videoId), userInfo, fromCache);
}
void ProtocolTools::getStartPicWithUserInfo(const Dictionary& userInfo, int fromCache) {
    send(catalogue().getStartPic(), userInfo, fromCache);
}
void ProtocolTools::getVideoCommentsWithFlvid(const Value& videoId, const Dictionary& userInfo, int fromCache) {
    send(catalogue().getVideoCommentsWithFlvid(videoId), userInfo, fromCache);
}
void ProtocolTools::getVideoListWithInfo(const Dictionary& userInfo, int fromCache) {
    send(catalogue().getVideoListWithInfo(), userInfo, fromCache);
}
// The caller's cache option is not passed on. send gets its default 0, which is neither a read
// part nor a combination, so the cache is not read first and the request's own flag decides about
// storing. The later methods with an unnamed int treat it the same way.
void ProtocolTools::getRelatedVideosWithFlvid(const Value& videoId, const Value& start, const Value& number,
                                              const Dictionary& userInfo, int) {
    send(catalogue().getRelatedVideosWithFlvid(videoId, start, number), userInfo);
}
void ProtocolTools::getCommentsWithFlvid(const Value& videoId, int page, const Dictionary& userInfo) {
    send(catalogue().getCommentsWithFlvid(videoId, page), userInfo);
}
// The nickname is accepted but not sent. The time is taken here, when the call is made.
void ProtocolTools::addCommentWithVideo(const Video& video, const Value& commentId, const Value& text, const Value&,
                                        const Dictionary& userInfo) {
    send(catalogue().addCommentWithVideo(video, commentId, text, now()), userInfo);
}
// With an empty user-info, the answer can be recognised only by what the catalogue fixed in the
// request.
void ProtocolTools::getKeyWords() { send(catalogue().getKeyWords(), {}); }
// Takes the request by value because it changes the fixed user-info. A fixed {protocol: a} with a
// context {protocol: b, page: 2} becomes {protocol: a, page: 2}, so a caller cannot disturb the
// routing by name.
void ProtocolTools::sendWithContext(CatalogueRequest request, const Dictionary& context) {
    if (request.fixedUserInfo) {
        for (const auto& [key, value] : context)
            if (!request.fixedUserInfo->contains(key)) request.fixedUserInfo->set(key, value);
    }
    // The empty user-info is not used when there is a fixed one, since send prefers that.
    send(request, {});
}
void ProtocolTools::getSearchTips(const Value& keyword, const Dictionary& context) {
    sendWithContext(catalogue().getSearchTips(keyword), context);
}
// Several searches may be under way at once; the context comes back with the answer and lets the
// owner match it to the keyword and page it asked for.
void ProtocolTools::getSearchVideoWith(const Value& keyword, int sort, const Value& start, const Dictionary& context) {
    sendWithContext(catalogue().getSearchVideoWith(keyword, sort, start), context);
}
void ProtocolTools::getSearchSeriesVideoWith(const Value& keyword, const Value& sort, const Value& start,
                                             const Dictionary& context) {
    sendWithContext(catalogue().getSearchSeriesVideoWith(keyword, sort, start), context);
}
void ProtocolTools::getSearchExternalSeriesVideoWith(const Value& id, const Value& sort, const Value& start,
                                                     const Dictionary& context) {
    sendWithContext(catalogue().getSearchExternalSeriesVideoWith(id, sort, start), context);
}
void ProtocolTools::getUserVideosWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int) {
    send(catalogue().getUserVideosWithStart(start, number), userInfo);
}
void ProtocolTools::getSubscribeFeedWithStart(const Value& start, const Value& number, const Dictionary& userInfo,
                                              int) {
    send(catalogue().getSubscribeFeedWithStart(start, number), userInfo);
}
void ProtocolTools::getRecommendTagsWithStart(const Value& start, const Value& number, const Dictionary& userInfo,
                                              int) {
    send(catalogue().getRecommendTagsWithStart(start, number), userInfo);
}
void ProtocolTools::subscribeTagWithTagId(const Value& tagId, const Dictionary& userInfo, int) {
    send(catalogue().subscribeTagWithTagId(tagId), userInfo);
}
void ProtocolTools::unSubscribeTagWithTagId(const Value& tagId, const Dictionary& userInfo, int) {
    send(catalogue().unSubscribeTagWithTagId(tagId), userInfo);
}
void ProtocolTools::getSubscribeTagsWithStart(const Value& start, const Value& number, const Dictionary& userInfo,
                                              int) {
    send(catalogue().getSubscribeTagsWithStart(start, number), userInfo);
}
void ProtocolTools::getCollectVideosWithStart(const Value& start, const Value& number, const Dictionary& userInfo,
                                              int) {
    send(catalogue().getCollectVideosWithStart(start, number), userInfo);
}
void ProtocolTools::deleteCollectVideosWithFlvids(const Value& videoIds, const Dictionary& userInfo, int) {
    send(catalogue().deleteCollectVideosWithFlvids(videoIds), userInfo);
}
void ProtocolTools::addCollectionVideosWithFlvids(const Value& videoIds, const Dictionary& userInfo, int) {
    send(catalogue().addCollectionVideosWithFlvids(videoIds), userInfo);
}
void ProtocolTools::getTopicsWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int) {
    send(catalogue().getTopicsWithStart(start, number), userInfo);
}
void ProtocolTools::addTopicVideoWithFlvid(const Value& videoId, const Value& topicId, const Dictionary& userInfo,
                                           int) {
    send(catalogue().addTopicVideoWithFlvid(videoId, topicId), userInfo);
}
void ProtocolTools::getTopicsListWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int) {
    send(catalogue().getTopicsListWithStart(start, number), userInfo);
}
void ProtocolTools::getTopicDetailWithTopicId(const Value& topicId, const Dictionary& userInfo, int) {
    send(catalogue().getTopicDetailWithTopicId(topicId), userInfo);
}
void ProtocolTools::getTopicVideolistWithStart(const Value& start, const Value& number, const Value& topicId,
                                               const Dictionary& userInfo, int) {
    send(catalogue().getTopicVideolistWithStart(start, number, topicId), userInfo);
}
// Differs from the overload above by the sort value alone; the number of arguments picks the
// matching catalogue overload.
void ProtocolTools::getTopicVideolistWithStart(const Value& start, const Value& number, const Value& topicId,
                                               const Value& sort, const Dictionary& userInfo, int) {
    send(catalogue().getTopicVideolistWithStart(start, number, topicId, sort), userInfo);
}
void ProtocolTools::addTopicPointWithTopicid(const Value& topicId, const Value& pointTitle, const Dictionary& userInfo,
                                             int) {
    send(catalogue().addTopicPointWithTopicid(topicId, pointTitle), userInfo);
}
void ProtocolTools::agreeTopicPointWithPointid(const Value& pointId, const Value& topicId, const Value& users,
                                               const Dictionary& userInfo, int) {
    send(catalogue().agreeTopicPointWithPointid(pointId, topicId, users), userInfo);
}
void ProtocolTools::voteTopicVideoWithVoteid(const Value& voteVideoId, const Value& userHex, const Dictionary& userInfo,
                                             int) {
    send(catalogue().voteTopicVideoWithVoteid(voteVideoId, userHex), userInfo);
}
void ProtocolTools::getTopicUserListWithStart(int start, int number, const Value& topicId, const Dictionary& userInfo) {
    send(catalogue().getTopicUserListWithStart(start, number, topicId), userInfo);
}
void ProtocolTools::getTopicPointListWithStart(int start, int number, const Value& topicId,
                                               const Dictionary& userInfo) {
    send(catalogue().getTopicPointListWithStart(start, number, topicId), userInfo);
}
void ProtocolTools::getVideoStatusWithTopicID(const Value& topicId, const Value& videoIds, const Dictionary& userInfo) {
    send(catalogue().getVideoStatusWithTopicID(topicId, videoIds), userInfo);
}
void ProtocolTools::getRecordVideosWithWithStart(int start, int number, const Dictionary& userInfo) {
    send(catalogue().getRecordVideosWithWithStart(start, number), userInfo);
}
// The records go to the catalogue as one value, so a single request carries them all.
void ProtocolTools::addRecordVideosWith(const Value& records, const Dictionary& userInfo) {
    send(catalogue().addRecordVideosWith(records), userInfo);
}
void ProtocolTools::deleteRecordVideosWithFlvids(const Value& videoIds, const Dictionary& userInfo) {
    send(catalogue().deleteRecordVideosWithFlvids(videoIds), userInfo);
}
void ProtocolTools::getPlayListWithStart(int start, int number, const Dictionary& userInfo) {
    send(catalogue().getPlayListWithStart(start, number), userInfo);
}
void ProtocolTools::getVersionWithUserInfo(const Dictionary& userInfo) { send(catalogue().getVersion(), userInfo); }
void ProtocolTools::activeClientWithUserInfo(const Dictionary& userInfo) { send(catalogue().activeClient(), userInfo); }
void ProtocolTools::getSwitchs(const Dictionary& userInfo) { send(catalogue().getSwitchs(), userInfo); }
// Like a comment, feedback is stamped with the time of the call in whole seconds.
void ProtocolTools::addFeedbackWithContent(const Value& content, const Value& contact, const Dictionary& userInfo) {
    send(catalogue().addFeedbackWithContent(content, contact, now()), userInfo);
}
void ProtocolTools::getCurrentLocationWithUserInfo(const Dictionary& userInfo) {
    send(catalogue().getCurrentLocation(), userInfo);
}
void ProtocolTools::getCurrentLocationVideosWithStart(int start, int number, const Dictionary& userInfo) {
    send(catalogue().getCurrentLocationVideosWithStart(start, number), userInfo);
}

}  // namespace tavo
