#include "app/services/RequestCatalogue.h"

#include "app/services/RandomNumbers.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace tavo {
using platform::Dictionary;
using platform::Value;

namespace {

// A product of the maker whose recommendations one request type asks for.
constexpr std::string_view kOtherProductTag = "Tavomm_phone";

// Parameters in order; the first nil value ends the list.
class ParameterList {
public:
    explicit ParameterList(std::string_view type, std::optional<std::string_view> product = keys::kProductTavo) {
        params_.appendUnchecked(std::string(keys::kType), Value(type));
        if (product) params_.appendUnchecked(std::string(keys::kProductType), Value(*product));
    }
    ParameterList& add(std::string_view key, const Value& value) {
        if (value.isNil()) ended_ = true;
        if (!ended_) params_.set(key, value);
        return *this;
    }
    Dictionary take() { return std::move(params_); }

private:
    Dictionary params_;
    bool ended_ = false;
};

Value orText(const Value& value, std::string_view replacement) {
    return value.isNil() ? Value(replacement) : value;
}

std::string signedUrl(const std::string& host, std::string_view path) {
    return host + std::string(path) + "?client_info=%@&json=%@";
}

CatalogueRequest cached(ParameterList& list, bool cacheFlag, std::int64_t expiry) {
    return {list.take(), Endpoint::Cached, signedUrl(ServiceHosts::api(), "/api/api.mainTavo.php"), cacheFlag,
            expiry, std::nullopt};
}

CatalogueRequest publicRow(ParameterList& list, std::optional<Dictionary> fixedUserInfo = std::nullopt) {
    return {list.take(), Endpoint::Public, signedUrl(ServiceHosts::api(), "/api/api.client_public.php"), false, 0,
            std::move(fixedUserInfo)};
}

Dictionary routedAs(std::string_view protocol) { return Dictionary{{std::string(keys::kProtocol), protocol}}; }

}  // namespace

Value RequestCatalogue::topicUserHex() const {
    return user_.userHex.isText() && !user_.userHex.text().empty() ? user_.userHex : Value("userhex");
}

// MARK: - Cached endpoint

CatalogueRequest RequestCatalogue::getTopRecommend() const {
    ParameterList list("get_top_recommend");
    return cached(list, true, 0);
}

CatalogueRequest RequestCatalogue::getRecommendVideos() const {
    ParameterList list("get_recommend_videos");
    list.add("user_hex", orText(user_.userHex, ""));
    return cached(list, true, 0);
}

CatalogueRequest RequestCatalogue::getChannels() const {
    ParameterList list("get_channels");
    return cached(list, true, 0);
}

CatalogueRequest RequestCatalogue::getChannelsVideosWithChannelID(const Value& channelId, int start, int number,
                                                                  const Value& isPre) const {
    ParameterList list("get_channel_videos");
    list.add("cid", orText(channelId, ""))
        .add("start", std::to_string(start))
        .add("num", std::to_string(number))
        .add("is_pre", orText(isPre, "n"));
    return cached(list, true, 86400);
}

CatalogueRequest RequestCatalogue::getVideoDetailWithMID(const Value& mid) const {
    ParameterList list("get_video_detail");
    list.add("mid", orText(mid, ""));
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getVideoDetailWithFlvid(const Value& videoId, std::string_view keyName) const {
    ParameterList list("get_video_detail", keys::kProductVideoDetail);
    list.add(keyName, orText(videoId, ""));
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getVideoListWithMID(const Value& seriesId, const Value& start,
                                                       const Value& number) const {
    ParameterList list("get_video_list");
    list.add("mid", orText(seriesId, "")).add("start", orText(start, "1")).add("num", orText(number, "20"));
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getVideoListWithAID(const Value& albumId, const Value& start,
                                                       const Value& number) const {
    ParameterList list("get_video_list");
    list.add("aid", orText(albumId, "")).add("start", orText(start, "1")).add("num", orText(number, "20"));
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getTopVideoWithFlvid(const Value& videoId) const {
    ParameterList list("top_video");
    list.add("flvid", orText(videoId, ""));
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getStartPic() const {
    ParameterList list("get_start_pic");
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getVideoCommentsWithFlvid(const Value& videoId) const {
    ParameterList list("get_video_comments");
    list.add("flvid", orText(videoId, ""));
    return cached(list, false, 0);
}

CatalogueRequest RequestCatalogue::getVideoListWithInfo() const {
    ParameterList list("get_mm_recommend", std::nullopt);
    list.add("app_type", "iphone").add("product", kOtherProductTag).add("start", 0).add("num", 12);
    return cached(list, true, 0);
}

CatalogueRequest RequestCatalogue::getRelatedVideosWithFlvid(const Value& videoId, const Value& start,
                                                             const Value& number) const {
    // The page takes no signed parameters; its two values are escaped into the address.
    const std::string url = ServiceHosts::web() + "/u66/relate_m.phtml?vid=" +
                            Tools::urlEncode(videoId.stringValue()) + "&num=" + Tools::urlEncode(number.stringValue());
    return {Dictionary{}, Endpoint::RelatedPage, url, false, 0, std::nullopt};
}

// MARK: - Public endpoint

CatalogueRequest RequestCatalogue::getCommentsWithFlvid(const Value& videoId, int page) const {
    ParameterList list("get_comment");
    list.add("flvid", videoId).add("page", page).add("num", "30");
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::addCommentWithVideo(const Video& video, const Value& commentId, const Value& text,
                                                       std::int64_t now) const {
    const bool reply = !commentId.isNil();
    const Value& userId = user_.userId;
    const bool knownUser = !user_.userHex.isNil() && !userId.isNilOrNull();
    const std::string loginTime =
        user_.loginTime.isNil() ? std::to_string(now) : user_.loginTime.stringValue();
    const auto& owner = video.user_id();
    ParameterList list("add_comment");
    list.add("flvid", valueOfText(video.flvid()))
        .add("origin", "Vuredeviz_3u")
        .add("v_userid", owner && !owner->empty() ? Value(*owner) : Value("v_userid"))
        .add("content", text)
        .add("pct", "1")
        .add("a", reply ? "reply" : "insert")
        .add("c_userid", knownUser ? userId : Value(""))
        .add("mobile_user", std::to_string(absoluteValue(randomInt32())) + "@" + loginTime)
        .add("cmt_id", reply ? commentId : Value(""));
    return publicRow(list, routedAs("addComment"));
}

CatalogueRequest RequestCatalogue::getKeyWords() const {
    ParameterList list("get_recommend_keywords");
    return publicRow(list, routedAs("get_recommend_keywords"));
}

CatalogueRequest RequestCatalogue::getSearchTips(const Value& keyword) const {
    ParameterList list("get_search_tips");
    list.add("keyword", keyword).add("num", 8);
    return publicRow(list, routedAs("get_search_tips"));
}

CatalogueRequest RequestCatalogue::getSearchVideoWith(const Value& keyword, int sort, const Value& start) const {
    const char* order = sort == 101 ? "times" : sort == 102 ? "save_time" : sort == 103 ? "totaltime" : "all";
    ParameterList list("get_search_videos", keys::kProductVideoDetail);
    list.add("keyword", keyword).add("sort", order).add("num", 30).add("start", start);
    return publicRow(list, routedAs("get_search_videos"));
}

CatalogueRequest RequestCatalogue::getSearchSeriesVideoWith(const Value& keyword, const Value& sort,
                                                            const Value& start) const {
    ParameterList list("get_search_series_videos");
    list.add("keyword", keyword).add("sort", sort).add("start", start).add("num", 5);
    Dictionary routing = routedAs("get_search_series_videos");
    routing.set("start", start);
    return publicRow(list, std::move(routing));
}

CatalogueRequest RequestCatalogue::getSearchExternalSeriesVideoWith(const Value& id, const Value&, const Value&) const {
    ParameterList list("get_external_series_videos");
    list.add("id", id);
    return publicRow(list, routedAs("get_external_series_videos"));
}

#define TAVO_PAGED_USER_ROW(operation, type)                                                 \
    CatalogueRequest RequestCatalogue::operation(const Value& start, const Value& number) const { \
        ParameterList list(type);                                                           \
        list.add("start", start).add("num", number).add("user_hex", user_.userHex);         \
        return publicRow(list);                                                             \
    }
TAVO_PAGED_USER_ROW(getUserVideosWithStart, "get_user_videos")
TAVO_PAGED_USER_ROW(getSubscribeFeedWithStart, "get_subscribe_feed")
TAVO_PAGED_USER_ROW(getRecommendTagsWithStart, "get_recommend_tags")
TAVO_PAGED_USER_ROW(getSubscribeTagsWithStart, "get_subscribe_tags")
TAVO_PAGED_USER_ROW(getCollectVideosWithStart, "get_collect_videos")
#undef TAVO_PAGED_USER_ROW

CatalogueRequest RequestCatalogue::subscribeTagWithTagId(const Value& tagId) const {
    ParameterList list("subscribe_tag");
    list.add("tag_id", tagId).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::unSubscribeTagWithTagId(const Value& tagId) const {
    ParameterList list("unsubscribe_tag");
    list.add("tag_id", tagId).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::deleteCollectVideosWithFlvids(const Value& videoIds) const {
    ParameterList list("delete_collection");
    list.add("data", videoIds).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::addCollectionVideosWithFlvids(const Value& videoIds) const {
    ParameterList list("add_collection");
    list.add("data", videoIds).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicsWithStart(const Value& start, const Value& number) const {
    ParameterList list("get_topics");
    list.add("start", start).add("num", number);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::addTopicVideoWithFlvid(const Value& videoId, const Value& topicId) const {
    ParameterList list("add_topic_video");
    list.add("flvid", videoId).add("topic_id", topicId).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicsListWithStart(const Value& start, const Value& number) const {
    ParameterList list("get_topics_list");
    list.add("topic_version_type", "3").add("start", start).add("num", number);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicDetailWithTopicId(const Value& topicId) const {
    ParameterList list("get_topic_detail");
    list.add("topic_id", topicId);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicVideolistWithStart(const Value& start, const Value& number,
                                                              const Value& topicId) const {
    ParameterList list("get_topic_videolist");
    list.add("start", start).add("num", number).add("topic_id", topicId).add("user_hex", topicUserHex());
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicVideolistWithStart(const Value& start, const Value& number,
                                                              const Value& topicId, const Value& sort) const {
    const Value order = sort.isText() && sort.text().empty() ? Value("new") : sort;
    ParameterList list("get_topic_videolist");
    list.add("start", start).add("num", number).add("topic_id", topicId).add("sort", order).add("user_hex",
                                                                                                 topicUserHex());
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::addTopicPointWithTopicid(const Value& topicId, const Value& pointTitle) const {
    ParameterList list("add_point");
    list.add("topic_id", topicId).add("point_title", pointTitle).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::agreeTopicPointWithPointid(const Value& pointId, const Value& topicId,
                                                              const Value& users) const {
    ParameterList list("agree_point");
    list.add("topic_id", topicId).add("point_id", pointId).add("users", users).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::voteTopicVideoWithVoteid(const Value& voteVideoId, const Value& userHex) const {
    const bool given = !userHex.isNil() && !userHex.stringValue().empty();
    ParameterList list("add_vote");
    list.add("vote_vid", voteVideoId).add("userhex", given ? userHex : Value("userhex"));
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicUserListWithStart(int, int number, const Value& topicId) const {
    ParameterList list("get_topic_actors");
    list.add("topic_id", topicId).add("start", "0").add("num", number);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getTopicPointListWithStart(int, int number, const Value& topicId) const {
    ParameterList list("get_topic_points");
    list.add("topic_id", topicId).add("num", number).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getVideoStatusWithTopicID(const Value& topicId, const Value& videoIds) const {
    ParameterList list("get_topic_videos_status");
    list.add("topic_id", topicId).add("ids", videoIds.isNil() ? Value() : Value(platform::json::write(videoIds)));
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getRecordVideosWithWithStart(int start, int number) const {
    ParameterList list("get_record_videos");
    list.add("start", start).add("num", number).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::addRecordVideosWith(const Value& records) const {
    ParameterList list("add_playrecord");
    list.add("data", records).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::deleteRecordVideosWithFlvids(const Value& videoIds) const {
    ParameterList list("del_playrecord");
    list.add("data", videoIds).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getPlayListWithStart(int start, int number) const {
    ParameterList list("get_play_list");
    list.add("start", start).add("num", number).add("user_hex", user_.userHex);
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getVersion() const {
    ParameterList list("get_version");
    list.add("app_type", "Tavovideo").add("phone_type", "iphone");
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::activeClient() const {
    ParameterList list("active_client");
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getSwitchs() const {
    ParameterList list("get_switchs");
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getCurrentLocation() const {
    ParameterList list("get_location");
    return publicRow(list);
}

CatalogueRequest RequestCatalogue::getCurrentLocationVideosWithStart(int start, int number) const {
    ParameterList list("get_location_videos");
    list.add("start", std::to_string(start)).add("num", std::to_string(number));
    return publicRow(list);
}

// MARK: - App endpoint

CatalogueRequest RequestCatalogue::addFeedbackWithContent(const Value& content, const Value& contact,
                                                          std::int64_t now) const {
    const bool signedIn = user_.userHex.isText() && !user_.userHex.text().empty();
    ParameterList list("add_feedback", std::nullopt);
    list.add("app_type", "iphone")
        .add("timestamp", Value(now))
        .add("email", contact)
        .add("content", content)
        .add("user_id", signedIn ? user_.userId : Value(""))
        .add("system", Tools::getOSInfo())
        .add("version", Tools::getAppVersion())
        .add("model", Tools::getDeviceModel())
        .add("target", valueOfText(Tools::idfa()));
    return {list.take(), Endpoint::App, signedUrl(ServiceHosts::app(), "/api/api.app.php"), false, 0, std::nullopt};
}

}  // namespace tavo
