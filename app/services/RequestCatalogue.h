#pragma once
// The wire form of every request type of the site's API: its "type", its parameters in
// order, its endpoint and, for the cached types, its own cache flag and expiry. Building is
// pure (the signed-in user comes in as a snapshot), so the rows can be checked from a table;
// `ProtocolTools` sends what is built here.
//
// Rules of every row: the parameters begin with "type" and "product_type"; a missing (nil)
// argument ends the list at its pair unless the row names a replacement; the user hex,
// always last, is left out when nobody is signed in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/SignedInUser.h"
#include "platform/foundation/Value.h"

namespace tavo {

class Video;

enum class Endpoint { Cached, Public, App, RelatedPage };

struct CatalogueRequest {
    platform::Dictionary params;
    Endpoint endpoint = Endpoint::Public;
    // The URL format: two "%@" slots for the client description and the JSON; the related
    // page has none and goes as it is.
    std::string url;
    bool cacheFlag = false;  // cached rows: store the answer when the caller's option does not say
    std::int64_t expiry = 0;
    // Rows that route their answer by a fixed name ignore the caller's user-info.
    std::optional<platform::Dictionary> fixedUserInfo;
};

class RequestCatalogue {
public:
    using Value = platform::Value;
    explicit RequestCatalogue(SignedInUser user) : user_(std::move(user)) {}

    // Cached endpoint.
    CatalogueRequest getTopRecommend() const;
    CatalogueRequest getRecommendVideos() const;
    CatalogueRequest getChannels() const;
    CatalogueRequest getChannelsVideosWithChannelID(const Value& channelId, int start, int number,
                                                    const Value& isPre) const;
    CatalogueRequest getVideoDetailWithMID(const Value& mid) const;
    CatalogueRequest getVideoDetailWithFlvid(const Value& videoId, std::string_view keyName) const;
    CatalogueRequest getVideoListWithMID(const Value& seriesId, const Value& start, const Value& number) const;
    CatalogueRequest getVideoListWithAID(const Value& albumId, const Value& start, const Value& number) const;
    CatalogueRequest getTopVideoWithFlvid(const Value& videoId) const;
    CatalogueRequest getStartPic() const;
    CatalogueRequest getVideoCommentsWithFlvid(const Value& videoId) const;
    CatalogueRequest getVideoListWithInfo() const;
    // Related-videos page.
    CatalogueRequest getRelatedVideosWithFlvid(const Value& videoId, const Value& start, const Value& number) const;

    // Public endpoint.
    CatalogueRequest getCommentsWithFlvid(const Value& videoId, int page) const;
    CatalogueRequest addCommentWithVideo(const Video& video, const Value& commentId, const Value& text,
                                         std::int64_t now) const;
    CatalogueRequest getKeyWords() const;
    CatalogueRequest getSearchTips(const Value& keyword) const;
    CatalogueRequest getSearchVideoWith(const Value& keyword, int sort, const Value& start) const;
    CatalogueRequest getSearchSeriesVideoWith(const Value& keyword, const Value& sort, const Value& start) const;
    CatalogueRequest getSearchExternalSeriesVideoWith(const Value& id, const Value& sort, const Value& start) const;
    CatalogueRequest getUserVideosWithStart(const Value& start, const Value& number) const;
    CatalogueRequest getSubscribeFeedWithStart(const Value& start, const Value& number) const;
    CatalogueRequest getRecommendTagsWithStart(const Value& start, const Value& number) const;
    CatalogueRequest subscribeTagWithTagId(const Value& tagId) const;
    CatalogueRequest unSubscribeTagWithTagId(const Value& tagId) const;
    CatalogueRequest getSubscribeTagsWithStart(const Value& start, const Value& number) const;
    CatalogueRequest getCollectVideosWithStart(const Value& start, const Value& number) const;
    CatalogueRequest deleteCollectVideosWithFlvids(const Value& videoIds) const;
    CatalogueRequest addCollectionVideosWithFlvids(const Value& videoIds) const;
    CatalogueRequest getTopicsWithStart(const Value& start, const Value& number) const;
    CatalogueRequest addTopicVideoWithFlvid(const Value& videoId, const Value& topicId) const;
    CatalogueRequest getTopicsListWithStart(const Value& start, const Value& number) const;
    CatalogueRequest getTopicDetailWithTopicId(const Value& topicId) const;
    CatalogueRequest getTopicVideolistWithStart(const Value& start, const Value& number, const Value& topicId) const;
    CatalogueRequest getTopicVideolistWithStart(const Value& start, const Value& number, const Value& topicId,
                                                const Value& sort) const;
    CatalogueRequest addTopicPointWithTopicid(const Value& topicId, const Value& pointTitle) const;
    CatalogueRequest agreeTopicPointWithPointid(const Value& pointId, const Value& topicId, const Value& users) const;
    CatalogueRequest voteTopicVideoWithVoteid(const Value& voteVideoId, const Value& userHex) const;
    CatalogueRequest getTopicUserListWithStart(int start, int number, const Value& topicId) const;
    CatalogueRequest getTopicPointListWithStart(int start, int number, const Value& topicId) const;
    CatalogueRequest getVideoStatusWithTopicID(const Value& topicId, const Value& videoIds) const;
    CatalogueRequest getRecordVideosWithWithStart(int start, int number) const;
    CatalogueRequest addRecordVideosWith(const Value& records) const;
    CatalogueRequest deleteRecordVideosWithFlvids(const Value& videoIds) const;
    CatalogueRequest getPlayListWithStart(int start, int number) const;
    CatalogueRequest getVersion() const;
    CatalogueRequest activeClient() const;
    CatalogueRequest getSwitchs() const;
    CatalogueRequest getCurrentLocation() const;
    CatalogueRequest getCurrentLocationVideosWithStart(int start, int number) const;
    // App endpoint.
    CatalogueRequest addFeedbackWithContent(const Value& content, const Value& contact, std::int64_t now) const;

private:
    Value topicUserHex() const;

    SignedInUser user_;
};

}  // namespace tavo
