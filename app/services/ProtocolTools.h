#pragma once
// The API client every screen and manager owns (not shared): one operation per request
// type of the site's API, the response-cache policy of the cached types, and the hand-off
// of every outcome to its delegate. Requests are named by a "protocol" entry of the
// user-info, by which the owner routes answers and cancels.
//
// A cache option is a read part (1 network only, 2 the cached answer and no request when
// one was delivered, 4 the cached answer first, then the request) plus a store part (8
// store with the type's expiry, 16 do not store, 32 store for 600 s and answer a failed
// request with that stored answer): 9, 10, 12, 17, 18, 20, 33, 34, 36; a bare 1, 2, 4, 8,
// 16 or 32 is a read part alone, any other value neither, and without a store part the
// request type's own flag decides. Only answers whose "error"."code" is the number 0 are
// stored. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/services/NetworkTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "app/services/RequestCatalogue.h"

namespace tavo {

class Video;

class ProtocolTools : public NetworkTools {
    TAVO_OBJECT(ProtocolTools, NetworkTools)
public:
    using Value = platform::Value;

    // The parts of a cache option, named for the callers that spell one out.
    static constexpr int kReadNetwork = 1;
    static constexpr int kStoreWithExpiry = 8;
    static constexpr int kStoreNever = 16;
    static constexpr int kNetworkAndStore = kReadNetwork | kStoreWithExpiry;  // 9
    static constexpr int kNetworkNoStore = kReadNetwork | kStoreNever;        // 17

    // A new client on every call: it is no singleton.
    static std::shared_ptr<ProtocolTools> sharedProtocolTools();
    // Whether the user is watching downloaded videos, when the no-network toast would only
    // get in the way. The play list answers it (it sits above the client and installs the
    // check when it is made); without a check, nobody is.
    static void setOfflinePlayingCheck(std::function<bool()> check);
    ~ProtocolTools() override;

    // With no delegate set, every request of the object is cancelled first.
    void setDelegate(std::weak_ptr<ProtocolToolsDelegate> delegate);
    std::shared_ptr<ProtocolToolsDelegate> delegate() const { return delegate_.lock(); }

    void requestProtocolWithParams(const Dictionary& params, const Dictionary& userInfo, int fromCache,
                                   bool cacheResponse, std::int64_t cacheResponseExpirateInterval);
    void requestProtocolWithParams(const Dictionary& params, const std::string& url, const Dictionary& userInfo,
                                   int fromCache, bool cacheResponse, std::int64_t cacheResponseExpirateInterval);
    static int getFromCacheAndRequestOptionWithOption(int option);
    static void getCacheRequestResponseOption(int option, const std::function<void(int read, int store)>& block);

    // The request types (cached endpoint).
    void getTopRecommendWithUserInfo(const Dictionary& userInfo, int fromCache);
    void getRecommendVideosWithUserInfo(const Dictionary& userInfo, int fromCache);
    void getChannelsWithUserInfo(const Dictionary& userInfo, int fromCache);
    void getChannelsVideosWithChannelID(const Value& channelId, int start, int number, const Value& isPre,
                                        const Dictionary& userInfo, int fromCache);
    void getVideoDetailWithMID(const Value& mid, const Dictionary& userInfo, int fromCache);
    void getVideoDetailWithFlvid(const Value& videoId, std::string_view keyName, const Dictionary& userInfo,
                                 int fromCache);
    void getVideoListWithMID(const Value& seriesId, const Value& start, const Value& number, const Dictionary& userInfo,
                             int fromCache);
    void getVideoListWithAID(const Value& albumId, const Value& start, const Value& number, const Dictionary& userInfo,
                             int fromCache);
    void getTopVideoWithFlvid(const Value& videoId, const Dictionary& userInfo, int fromCache);
    void getStartPicWithUserInfo(const Dictionary& userInfo, int fromCache);
    void getVideoCommentsWithFlvid(const Value& videoId, const Dictionary& userInfo, int fromCache);
    void getVideoListWithInfo(const Dictionary& userInfo, int fromCache);
    void getRelatedVideosWithFlvid(const Value& videoId, const Value& start, const Value& number,
                                   const Dictionary& userInfo, int fromCache);
    // Public endpoint.
    void getCommentsWithFlvid(const Value& videoId, int page, const Dictionary& userInfo);
    void addCommentWithVideo(const Video& video, const Value& commentId, const Value& text, const Value& nickname,
                             const Dictionary& userInfo);
    void getKeyWords();
    // The search requests name themselves; `context` adds the caller's own entries to the
    // user-info (the keyword, sort and page an answer belongs to), never replacing one.
    void getSearchTips(const Value& keyword, const Dictionary& context = {});
    void getSearchVideoWith(const Value& keyword, int sort, const Value& start, const Dictionary& context = {});
    void getSearchSeriesVideoWith(const Value& keyword, const Value& sort, const Value& start,
                                  const Dictionary& context = {});
    void getSearchExternalSeriesVideoWith(const Value& id, const Value& sort, const Value& start,
                                          const Dictionary& context = {});
    void getUserVideosWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void getSubscribeFeedWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void getRecommendTagsWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void subscribeTagWithTagId(const Value& tagId, const Dictionary& userInfo, int fromCache);
    void unSubscribeTagWithTagId(const Value& tagId, const Dictionary& userInfo, int fromCache);
    void getSubscribeTagsWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void getCollectVideosWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void deleteCollectVideosWithFlvids(const Value& videoIds, const Dictionary& userInfo, int fromCache);
    void addCollectionVideosWithFlvids(const Value& videoIds, const Dictionary& userInfo, int fromCache);
    void getTopicsWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void addTopicVideoWithFlvid(const Value& videoId, const Value& topicId, const Dictionary& userInfo, int fromCache);
    void getTopicsListWithStart(const Value& start, const Value& number, const Dictionary& userInfo, int fromCache);
    void getTopicDetailWithTopicId(const Value& topicId, const Dictionary& userInfo, int fromCache);
    void getTopicVideolistWithStart(const Value& start, const Value& number, const Value& topicId,
                                    const Dictionary& userInfo, int fromCache);
    void getTopicVideolistWithStart(const Value& start, const Value& number, const Value& topicId, const Value& sort,
                                    const Dictionary& userInfo, int fromCache);
    void addTopicPointWithTopicid(const Value& topicId, const Value& pointTitle, const Dictionary& userInfo,
                                  int fromCache);
    void agreeTopicPointWithPointid(const Value& pointId, const Value& topicId, const Value& users,
                                    const Dictionary& userInfo, int fromCache);
    void voteTopicVideoWithVoteid(const Value& voteVideoId, const Value& userHex, const Dictionary& userInfo,
                                  int fromCache);
    void getTopicUserListWithStart(int start, int number, const Value& topicId, const Dictionary& userInfo);
    void getTopicPointListWithStart(int start, int number, const Value& topicId, const Dictionary& userInfo);
    void getVideoStatusWithTopicID(const Value& topicId, const Value& videoIds, const Dictionary& userInfo);
    void getRecordVideosWithWithStart(int start, int number, const Dictionary& userInfo);
    void addRecordVideosWith(const Value& records, const Dictionary& userInfo);
    void deleteRecordVideosWithFlvids(const Value& videoIds, const Dictionary& userInfo);
    void getPlayListWithStart(int start, int number, const Dictionary& userInfo);
    void getVersionWithUserInfo(const Dictionary& userInfo);
    void activeClientWithUserInfo(const Dictionary& userInfo);
    void getSwitchs(const Dictionary& userInfo);
    void addFeedbackWithContent(const Value& content, const Value& contact, const Dictionary& userInfo);
    void getCurrentLocationWithUserInfo(const Dictionary& userInfo);
    void getCurrentLocationVideosWithStart(int start, int number, const Dictionary& userInfo);

protected:
    void networkFinishWithDictionary(const Dictionary& result, const Dictionary& userInfo, bool isCache) override;
    void networkFailWithDictionary(const Dictionary& failure, const Dictionary& userInfo, bool isCache) override;

private:
    static RequestCatalogue catalogue();
    void send(const CatalogueRequest& request, const Dictionary& userInfo, int fromCache = 0);
    void sendWithContext(CatalogueRequest request, const Dictionary& context);
    void deliverFinish(const Dictionary& result, const Dictionary& userInfo);

    std::weak_ptr<ProtocolToolsDelegate> delegate_;  // not owned; main thread
};

}  // namespace tavo
