/*
 * Builds requests without sending them: a method fills a ParameterList with its type and pairs,
 * and a helper wraps the list with endpoint, URL, cache flag and expiry. The related-videos page
 * and the feedback row assemble their CatalogueRequest themselves. The signed-in user is a copy
 * held since construction, so a later sign-in needs a new catalogue. Pair order matters
 * throughout: the first nil value drops its own pair and those after it, so moving a pair changes
 * what a missing argument leaves out.
 */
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
    // Type and product type go in first and bypass the nil check in add. A row without
    // product_type has to pass nullopt, because leaving the argument away means the standard
    // product.
    explicit ParameterList(std::string_view type, std::optional<std::string_view> product = keys::kProductTavo) {
        params_.appendUnchecked(std::string(keys::kType), Value(type));
        if (product) params_.appendUnchecked(std::string(keys::kProductType), Value(*product));
    }
    // Once a nil has been seen, later pairs are dropped even when they have values. In
    // getCommentsWithFlvid a nil video id therefore drops page and num too, and the request holds
    // just type and product_type.
    ParameterList& add(std::string_view key, const Value& value) {
        if (value.isNil()) ended_ = true;
        if (!ended_) params_.set(key, value);
        return *this;
    }
    // Moves the dictionary out, so this is the last call on a list and each request needs a list
    // of its own.
    Dictionary take() { return std::move(params_); }

private:
    Dictionary params_;
    // Set by the first nil and not cleared again.
    bool ended_ = false;
};

// Keeps a missing argument from ending the list. An empty text counts as given and passes through,
// so it is not swapped for the replacement.
Value orText(const Value& value, std::string_view replacement) { return value.isNil() ? Value(replacement) : value; }

// Leaves the fixed user-info empty, so the caller's own stays in force. The flag and the expiry
// come from the row.
CatalogueRequest cached(ParameterList& list, bool cacheFlag, std::int64_t expiry) {
    return {list.take(), Endpoint::Cached, ServiceHosts::cachedApiUrl(), cacheFlag, expiry, std::nullopt};
}

// Public rows carry no cache flag and no expiry. A row that routes by name hands in its user-info
// here.
CatalogueRequest publicRequest(ParameterList& list, std::optional<Dictionary> fixedUserInfo = std::nullopt) {
    return {list.take(), Endpoint::Public, ServiceHosts::publicApiUrl(), false, 0, std::move(fixedUserInfo)};
}

// A public row with the standard product type: its pairs in order.
CatalogueRequest publicRow(std::string_view type, std::initializer_list<std::pair<std::string_view, Value>> pairs,
                           std::optional<Dictionary> fixedUserInfo = std::nullopt) {
    // Pairs pass through add in the order written, so the nil rule holds for these rows as well.
    ParameterList list(type);
    for (const auto& [key, value] : pairs) list.add(key, value);
    return publicRequest(list, std::move(fixedUserInfo));
}

// User-info with the protocol name as its one entry, used in place of the caller's.
Dictionary routedAs(std::string_view protocol) { return Dictionary{{std::string(keys::kProtocol), protocol}}; }

}  // namespace

// Anything but a non-empty text becomes the literal "userhex", so the topic video lists send a
// user_hex pair even when nobody is signed in, where most rows would leave it out.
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
    // Signed out, this row sends an empty user_hex instead of dropping the pair.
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
    // Each argument that can be nil has a replacement, so all four pairs go out. Start and number
    // are sent as text here.
    list.add("cid", orText(channelId, ""))
        .add("start", std::to_string(start))
        .add("num", std::to_string(number))
        .add("is_pre", orText(isPre, "n"));
    // The one cached row with an expiry other than 0.
    return cached(list, true, 86400);
}

CatalogueRequest RequestCatalogue::getVideoDetailWithMID(const Value& mid) const {
    ParameterList list("get_video_detail");
    list.add("mid", orText(mid, ""));
    return cached(list, false, 0);
}

// The caller picks the key the id is sent under, and the product type differs from the one used
// when asking by mid.
CatalogueRequest RequestCatalogue::getVideoDetailWithFlvid(const Value& videoId, std::string_view keyName) const {
    ParameterList list("get_video_detail", keys::kProductVideoDetail);
    list.add(keyName, orText(videoId, ""));
    return cached(list, false, 0);
}

// Shares its type with getVideoListWithAID; the server can tell the two apart by the key, mid or
// aid. With start and number both nil, the request asks for start "1" and num "20".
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
    // Goes out without product_type and names the other product under "product" instead. Start and
    // count are fixed, so this row cannot page.
    ParameterList list("get_mm_recommend", std::nullopt);
    list.add("app_type", "iphone").add("product", kOtherProductTag).add("start", 0).add("num", 12);
    return cached(list, true, 0);
}

CatalogueRequest RequestCatalogue::getRelatedVideosWithFlvid(const Value& videoId, const Value& start,
                                                             const Value& number) const {
    // The page takes no signed parameters; its values are escaped into the address. The
    // first page is asked as the page has always been asked; a later one names where it
    // starts, or load-more would bring the first page again.
    std::string url = ServiceHosts::web() + "/u66/relate_m.phtml?vid=" + Tools::urlEncode(videoId.stringValue()) +
                      "&num=" + Tools::urlEncode(number.stringValue());
    // Compared as text, so a number 0 and the text "0" both count as the first page and add
    // nothing, while 20 adds "&start=20".
    const std::string offset = start.stringValue();
    if (!offset.empty() && offset != "0") url += "&start=" + Tools::urlEncode(offset);
    // The parameters stay empty because everything is already in the address.
    return {Dictionary{}, Endpoint::RelatedPage, url, false, 0, std::nullopt};
}

// MARK: - Public endpoint

CatalogueRequest RequestCatalogue::getCommentsWithFlvid(const Value& videoId, int page) const {
    return publicRow("get_comment", {{"flvid", videoId}, {"page", page}, {"num", "30"}});
}

// Adds a comment, or a reply when a comment id is given. The video id comes first, so a video
// without one leaves just type and product_type; a nil text ends the list at content and drops the
// sender and reply fields behind it.
CatalogueRequest RequestCatalogue::addCommentWithVideo(const Video& video, const Value& commentId, const Value& text,
                                                       std::int64_t now) const {
    const bool reply = !commentId.isNil();
    const Value& userId = user_.userId;
    // Both the hex and the id are needed. Otherwise c_userid is sent as an empty text, which keeps
    // mobile_user and cmt_id in the list.
    const bool knownUser = !user_.userHex.isNil() && !userId.isNilOrNull();
    // The passed time stands in only when the user has no login time. With a random number of -7
    // and a time of 1000, mobile_user becomes "7@1000".
    const std::string loginTime = user_.loginTime.isNil() ? std::to_string(now) : user_.loginTime.stringValue();
    // An absent or empty owner is sent as the literal "v_userid", since a nil here would cut off
    // the comment text that follows.
    const auto& owner = video.user_id();
    return publicRow("add_comment",
                     {{"flvid", valueOfText(video.flvid())},
                      {"origin", "Vuredeviz_3u"},
                      {"v_userid", owner && !owner->empty() ? Value(*owner) : Value("v_userid")},
                      {"content", text},
                      {"pct", "1"},
                      {"a", reply ? "reply" : "insert"},
                      {"c_userid", knownUser ? userId : Value("")},
                      {"mobile_user", std::to_string(absoluteValue(randomInt32())) + "@" + loginTime},
                      {"cmt_id", reply ? commentId : Value("")}},
                     routedAs("addComment"));
}

CatalogueRequest RequestCatalogue::getKeyWords() const {
    return publicRow("get_recommend_keywords", {}, routedAs("get_recommend_keywords"));
}

CatalogueRequest RequestCatalogue::getSearchTips(const Value& keyword) const {
    return publicRow("get_search_tips", {{"keyword", keyword}, {"num", 8}}, routedAs("get_search_tips"));
}

CatalogueRequest RequestCatalogue::getSearchVideoWith(const Value& keyword, int sort, const Value& start) const {
    // Codes 101, 102 and 103 choose an order; any other value, 0 included, falls back to "all" and
    // is not refused.
    const char* order = sort == 101 ? "times" : sort == 102 ? "save_time" : sort == 103 ? "totaltime" : "all";
    // Built by hand because publicRow uses the standard product type. Start stands last, so a nil
    // start costs no other pair.
    ParameterList list("get_search_videos", keys::kProductVideoDetail);
    list.add("keyword", keyword).add("sort", order).add("num", 30).add("start", start);
    return publicRequest(list, routedAs("get_search_videos"));
}

CatalogueRequest RequestCatalogue::getSearchSeriesVideoWith(const Value& keyword, const Value& sort,
                                                            const Value& start) const {
    // The start goes into the routing as well as the parameters, so whoever receives the answer
    // can tell which page it belongs to. The caller's user-info is ignored, so this is the way the
    // offset travels back.
    Dictionary routing = routedAs("get_search_series_videos");
    routing.set("start", start);
    return publicRow("get_search_series_videos", {{"keyword", keyword}, {"sort", sort}, {"start", start}, {"num", 5}},
                     std::move(routing));
}

// Sort and start are accepted but not sent; the id alone selects the series.
CatalogueRequest RequestCatalogue::getSearchExternalSeriesVideoWith(const Value& id, const Value&, const Value&) const {
    return publicRow("get_external_series_videos", {{"id", id}}, routedAs("get_external_series_videos"));
}

// The user hex goes last, so without a signed-in user start and num are still sent. The other rows
// that end in user_.userHex work the same way.
CatalogueRequest RequestCatalogue::getUserVideosWithStart(const Value& start, const Value& number) const {
    return publicRow("get_user_videos", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getSubscribeFeedWithStart(const Value& start, const Value& number) const {
    return publicRow("get_subscribe_feed", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getRecommendTagsWithStart(const Value& start, const Value& number) const {
    return publicRow("get_recommend_tags", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::subscribeTagWithTagId(const Value& tagId) const {
    return publicRow("subscribe_tag", {{"tag_id", tagId}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::unSubscribeTagWithTagId(const Value& tagId) const {
    return publicRow("unsubscribe_tag", {{"tag_id", tagId}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getSubscribeTagsWithStart(const Value& start, const Value& number) const {
    return publicRow("get_subscribe_tags", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getCollectVideosWithStart(const Value& start, const Value& number) const {
    return publicRow("get_collect_videos", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

// The ids go in as the caller shaped them; unlike getVideoStatusWithTopicID, nothing here turns
// them into JSON text.
CatalogueRequest RequestCatalogue::deleteCollectVideosWithFlvids(const Value& videoIds) const {
    return publicRow("delete_collection", {{"data", videoIds}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::addCollectionVideosWithFlvids(const Value& videoIds) const {
    return publicRow("add_collection", {{"data", videoIds}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getTopicsWithStart(const Value& start, const Value& number) const {
    return publicRow("get_topics", {{"start", start}, {"num", number}});
}

CatalogueRequest RequestCatalogue::addTopicVideoWithFlvid(const Value& videoId, const Value& topicId) const {
    return publicRow("add_topic_video", {{"flvid", videoId}, {"topic_id", topicId}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getTopicsListWithStart(const Value& start, const Value& number) const {
    // The version type stands before the paging pairs, so it is sent even when start is nil.
    return publicRow("get_topics_list", {{"topic_version_type", "3"}, {"start", start}, {"num", number}});
}

CatalogueRequest RequestCatalogue::getTopicDetailWithTopicId(const Value& topicId) const {
    return publicRow("get_topic_detail", {{"topic_id", topicId}});
}

// Sends no sort pair at all; the overload with a sort argument is the one that names an order.
CatalogueRequest RequestCatalogue::getTopicVideolistWithStart(const Value& start, const Value& number,
                                                              const Value& topicId) const {
    return publicRow("get_topic_videolist",
                     {{"start", start}, {"num", number}, {"topic_id", topicId}, {"user_hex", topicUserHex()}});
}

CatalogueRequest RequestCatalogue::getTopicVideolistWithStart(const Value& start, const Value& number,
                                                              const Value& topicId, const Value& sort) const {
    // An empty sort becomes "new", but a nil one stays nil and ends the list after topic_id, which
    // drops user_hex as well.
    const Value order = sort.isText() && sort.text().empty() ? Value("new") : sort;
    return publicRow(
        "get_topic_videolist",
        {{"start", start}, {"num", number}, {"topic_id", topicId}, {"sort", order}, {"user_hex", topicUserHex()}});
}

CatalogueRequest RequestCatalogue::addTopicPointWithTopicid(const Value& topicId, const Value& pointTitle) const {
    return publicRow("add_point", {{"topic_id", topicId}, {"point_title", pointTitle}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::agreeTopicPointWithPointid(const Value& pointId, const Value& topicId,
                                                              const Value& users) const {
    // Users stands before the hex, so a nil there also sends the agreement without its user_hex.
    return publicRow("agree_point",
                     {{"topic_id", topicId}, {"point_id", pointId}, {"users", users}, {"user_hex", user_.userHex}});
}

// The voter comes from the argument and not from the signed-in user, and the key is "userhex"
// without an underscore. A nil or empty hex is replaced by the literal "userhex", so the pair is
// sent either way.
CatalogueRequest RequestCatalogue::voteTopicVideoWithVoteid(const Value& voteVideoId, const Value& userHex) const {
    const bool given = !userHex.isNil() && !userHex.stringValue().empty();
    return publicRow("add_vote", {{"vote_vid", voteVideoId}, {"userhex", given ? userHex : Value("userhex")}});
}

// The start argument is ignored and "0" is sent, so a longer list is reached by raising number.
CatalogueRequest RequestCatalogue::getTopicUserListWithStart(int, int number, const Value& topicId) const {
    return publicRow("get_topic_actors", {{"topic_id", topicId}, {"start", "0"}, {"num", number}});
}

// Start is ignored here too, and no start pair is sent.
CatalogueRequest RequestCatalogue::getTopicPointListWithStart(int, int number, const Value& topicId) const {
    return publicRow("get_topic_points", {{"topic_id", topicId}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getVideoStatusWithTopicID(const Value& topicId, const Value& videoIds) const {
    // The ids travel as one JSON text. Nil is tested before writing, so that missing ids leave the
    // pair out instead of being serialised.
    const Value ids = videoIds.isNil() ? Value() : Value(platform::json::write(videoIds));
    return publicRow("get_topic_videos_status", {{"topic_id", topicId}, {"ids", ids}});
}

// Start and number are plain ints and cannot be nil, so the user hex is the one pair that may be
// missing.
CatalogueRequest RequestCatalogue::getRecordVideosWithWithStart(int start, int number) const {
    return publicRow("get_record_videos", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::addRecordVideosWith(const Value& records) const {
    return publicRow("add_playrecord", {{"data", records}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::deleteRecordVideosWithFlvids(const Value& videoIds) const {
    return publicRow("del_playrecord", {{"data", videoIds}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getPlayListWithStart(int start, int number) const {
    return publicRow("get_play_list", {{"start", start}, {"num", number}, {"user_hex", user_.userHex}});
}

CatalogueRequest RequestCatalogue::getVersion() const {
    return publicRow("get_version", {{"app_type", "Tavovideo"}, {"phone_type", "iphone"}});
}

CatalogueRequest RequestCatalogue::activeClient() const { return publicRow("active_client", {}); }
CatalogueRequest RequestCatalogue::getSwitchs() const { return publicRow("get_switchs", {}); }
CatalogueRequest RequestCatalogue::getCurrentLocation() const { return publicRow("get_location", {}); }

CatalogueRequest RequestCatalogue::getCurrentLocationVideosWithStart(int start, int number) const {
    // Both numbers are sent as text, whereas getPlayListWithStart passes them as numbers.
    return publicRow("get_location_videos", {{"start", std::to_string(start)}, {"num", std::to_string(number)}});
}

// MARK: - App endpoint

CatalogueRequest RequestCatalogue::addFeedbackWithContent(const Value& content, const Value& contact,
                                                          std::int64_t now) const {
    // An empty hex counts as signed out, and user_id is then an empty text so that the device
    // fields after it are still sent.
    const bool signedIn = user_.userHex.isText() && !user_.userHex.text().empty();
    ParameterList list("add_feedback", std::nullopt);
    // Contact stands before content, so a caller without one has to pass an empty text; a nil
    // would end the list before the message. Target may be absent and stands last, so leaving it
    // out takes nothing else along.
    list.add("app_type", "iphone")
        .add("timestamp", Value(now))
        .add("email", contact)
        .add("content", content)
        .add("user_id", signedIn ? user_.userId : Value(""))
        .add("system", Tools::getOSInfo())
        .add("version", Tools::getAppVersion())
        .add("model", Tools::getDeviceModel())
        .add("target", valueOfText(Tools::idfa()));
    return {list.take(), Endpoint::App, ServiceHosts::appApiUrl(), false, 0, std::nullopt};
}

}  // namespace tavo
