/*
 * Checks the requests the catalogue builds for the server: parameters, their order, endpoint,
 * address, cache flag and expiry. A catalogue is made for one user, signed in or not, and each of
 * its calls returns a finished CatalogueRequest; nothing is sent. Most calls are rows of one table
 * compared as JSON text, and those with an address or rules of their own have separate tests. The
 * device facts set by the fixture show up in the feedback row, so the two have to change together.
 */
#include <gtest/gtest.h>

#include "app/services/RandomNumbers.h"
#include "app/services/RequestCatalogue.h"
#include "app/services/Video.h"
#include "ServicesTestWorld.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {
using platform::Array;
using platform::Dictionary;
using platform::Value;

class RequestCatalogueTest : public testing::ServicesTest {};

// The hex goes out as "user_hex", the name as "user_id" or "c_userid", and the time ends the
// sender text of a comment.
const SignedInUser kSignedIn{Value("hex42"), Value("runner"), Value(1700000000)};
// All three values are empty, which is how a catalogue without a signed-in user is made.
const SignedInUser kNobody{};

// The parameters in the order they were built, as compact JSON (key order kept).
std::string ordered(const CatalogueRequest& request) { return platform::json::write(Value(request.params)); }

// What happens to a missing value differs from call to call, and the rows pin each case: it is
// sent as empty text, replaced by a default or by the literal "userhex", left out, or ends the
// list so that everything after it is dropped. Whether a number goes out as 0 or as "0" also
// differs and is kept as it is.
TEST_F(RequestCatalogueTest, RowRules) {
    // Some rows capture this by reference and run only in the loop below, so it has to live as
    // long as the table.
    const Value nil;
    struct Case {
        const char* name;
        SignedInUser user;
        // A function instead of a finished request, because the catalogue for the row's user is
        // only made in the loop.
        std::function<CatalogueRequest(const RequestCatalogue&)> build;
        const char* params;
        Endpoint endpoint;
    } cases[] = {
        {"channel videos defaults", kNobody,
         [&](const RequestCatalogue& c) { return c.getChannelsVideosWithChannelID(nil, 0, 30, nil); },
         R"({"type":"get_channel_videos","product_type":"Davuroviz_ovivuv","cid":"","start":"0","num":"30","is_pre":"n"})",
         Endpoint::Cached},
        {"recommend feed without a user", kNobody, [](const RequestCatalogue& c) { return c.getRecommendVideos(); },
         R"({"type":"get_recommend_videos","product_type":"Davuroviz_ovivuv","user_hex":""})", Endpoint::Cached},
        {"video detail by key", kNobody,
         [](const RequestCatalogue& c) { return c.getVideoDetailWithFlvid(Value("9"), "mid"); },
         R"({"type":"get_video_detail","product_type":"Vivozirar_edoror","mid":"9"})", Endpoint::Cached},
        {"series defaults", kNobody,
         [&](const RequestCatalogue& c) { return c.getVideoListWithMID(Value("s1"), nil, nil); },
         R"({"type":"get_video_list","product_type":"Davuroviz_ovivuv","mid":"s1","start":"1","num":"20"})",
         Endpoint::Cached},
        {"other product's list", kNobody, [](const RequestCatalogue& c) { return c.getVideoListWithInfo(); },
         R"({"type":"get_mm_recommend","app_type":"iphone","product":"Tavomm_phone","start":0,"num":12})",
         Endpoint::Cached},
        {"vote without a user hex", kSignedIn,
         [](const RequestCatalogue& c) { return c.voteTopicVideoWithVoteid(Value("v1"), Value("")); },
         R"({"type":"add_vote","product_type":"Davuroviz_ovivuv","vote_vid":"v1","userhex":"userhex"})",
         Endpoint::Public},
        {"topic videos without a user", kNobody,
         [](const RequestCatalogue& c) { return c.getTopicVideolistWithStart(Value(0), Value(10), Value("t1")); },
         R"({"type":"get_topic_videolist","product_type":"Davuroviz_ovivuv","start":0,"num":10,"topic_id":"t1","user_hex":"userhex"})",
         Endpoint::Public},
        {"topic videos sorted", kSignedIn,
         [](const RequestCatalogue& c) {
             // An empty sort is sent as "new", whereas the row above passes no sort and its
             // request has no such key.
             return c.getTopicVideolistWithStart(Value(0), Value(10), Value("t1"), Value(""));
         },
         R"({"type":"get_topic_videolist","product_type":"Davuroviz_ovivuv","start":0,"num":10,"topic_id":"t1","sort":"new","user_hex":"hex42"})",
         Endpoint::Public},
        {"feed without a user leaves the hex out", kNobody,
         [](const RequestCatalogue& c) { return c.getSubscribeFeedWithStart(Value("0"), Value("30")); },
         R"({"type":"get_subscribe_feed","product_type":"Davuroviz_ovivuv","start":"0","num":"30"})", Endpoint::Public},
        {"feed with a user", kSignedIn,
         [](const RequestCatalogue& c) { return c.getSubscribeFeedWithStart(Value("0"), Value("30")); },
         R"({"type":"get_subscribe_feed","product_type":"Davuroviz_ovivuv","start":"0","num":"30","user_hex":"hex42"})",
         Endpoint::Public},
        {"a missing value ends the list", kSignedIn,
         [&](const RequestCatalogue& c) { return c.getUserVideosWithStart(nil, Value("30")); },
         R"({"type":"get_user_videos","product_type":"Davuroviz_ovivuv"})", Endpoint::Public},
        {"search sort fallback", kNobody,
         [](const RequestCatalogue& c) { return c.getSearchVideoWith(Value("跑"), 100, Value(0)); },
         R"({"type":"get_search_videos","product_type":"Vivozirar_edoror","keyword":"跑","sort":"all","num":30,"start":0})",
         Endpoint::Public},
        {"search by play count", kNobody,
         [](const RequestCatalogue& c) { return c.getSearchVideoWith(Value("跑"), 101, Value(0)); },
         R"({"type":"get_search_videos","product_type":"Vivozirar_edoror","keyword":"跑","sort":"times","num":30,"start":0})",
         Endpoint::Public},
        {"search tips without a keyword", kNobody, [&](const RequestCatalogue& c) { return c.getSearchTips(nil); },
         R"({"type":"get_search_tips","product_type":"Davuroviz_ovivuv"})", Endpoint::Public},
        {"topic actors always start at 0", kNobody,
         [](const RequestCatalogue& c) { return c.getTopicUserListWithStart(40, 20, Value("t")); },
         R"({"type":"get_topic_actors","product_type":"Davuroviz_ovivuv","topic_id":"t","start":"0","num":20})",
         Endpoint::Public},
        {"topic points send no start", kSignedIn,
         [](const RequestCatalogue& c) { return c.getTopicPointListWithStart(40, 20, Value("t")); },
         R"({"type":"get_topic_points","product_type":"Davuroviz_ovivuv","topic_id":"t","num":20,"user_hex":"hex42"})",
         Endpoint::Public},
        {"review states as JSON text", kNobody,
         [](const RequestCatalogue& c) {
             // The ids go out as JSON text inside the JSON, hence the escaped quotes in the
             // expected line; the collections row below sends a real array.
             return c.getVideoStatusWithTopicID(Value("t"), Value(Array{"a", "b"}));
         },
         R"({"type":"get_topic_videos_status","product_type":"Davuroviz_ovivuv","topic_id":"t","ids":"[\"a\",\"b\"]"})",
         Endpoint::Public},
        {"collections as an array", kSignedIn,
         [](const RequestCatalogue& c) { return c.addCollectionVideosWithFlvids(Value(Array{"a"})); },
         R"({"type":"add_collection","product_type":"Davuroviz_ovivuv","data":["a"],"user_hex":"hex42"})",
         Endpoint::Public},
        {"play history page", kSignedIn, [](const RequestCatalogue& c) { return c.getPlayListWithStart(0, 30); },
         R"({"type":"get_play_list","product_type":"Davuroviz_ovivuv","start":0,"num":30,"user_hex":"hex42"})",
         Endpoint::Public},
        {"nearby videos", kNobody,
         [](const RequestCatalogue& c) { return c.getCurrentLocationVideosWithStart(30, 30); },
         R"({"type":"get_location_videos","product_type":"Davuroviz_ovivuv","start":"30","num":"30"})",
         Endpoint::Public},
        {"version check", kNobody, [](const RequestCatalogue& c) { return c.getVersion(); },
         R"({"type":"get_version","product_type":"Davuroviz_ovivuv","app_type":"Tavovideo","phone_type":"iphone"})",
         Endpoint::Public},
        {"feedback", kSignedIn,
         [](const RequestCatalogue& c) { return c.addFeedbackWithContent(Value("好"), Value("a@b.c"), 1800000000); },
         R"({"type":"add_feedback","app_type":"iphone","timestamp":1800000000,"email":"a@b.c","content":"好","user_id":"runner","system":"iPhone OS7.0","version":"2.1.0","model":"iPhone","target":"{idfa}"})",
         Endpoint::App},
    };
    for (const auto& c : cases) {
        // The catalogue lives only for this statement, so a request has to hold its own values and
        // must not refer back to it.
        const CatalogueRequest request = c.build(RequestCatalogue(c.user));
        // The advertising identifier is not one of the facts the fixture fixes, so the row holds a
        // mark that is replaced with the current one.
        const std::string expected =
            platform::replacingAll(c.params, "{idfa}", platform::Device::current()->advertisingIdentifier());
        // Comparing the written text makes the order of the keys count, as well as the difference
        // between 0 and "0", and the case name tells which row failed.
        EXPECT_EQ(ordered(request), expected) << c.name;
        EXPECT_EQ(request.endpoint, c.endpoint) << c.name;
    }
}

// Channel lists may come from the cache, and the videos of a channel are kept for 86400 seconds,
// one day; the launch picture is not cached. The addresses still hold both "%@" places, for the
// client info and the JSON.
TEST_F(RequestCatalogueTest, CacheFlagsAndExpiries) {
    const RequestCatalogue catalogue(kNobody);
    EXPECT_TRUE(catalogue.getChannels().cacheFlag);
    EXPECT_EQ(catalogue.getChannelsVideosWithChannelID(Value("1"), 0, 30, Value()).expiry, 86400);
    EXPECT_FALSE(catalogue.getStartPic().cacheFlag);
    // Each of these three stands for one endpoint, and the check is on the end of the address
    // only, so the host may differ.
    EXPECT_TRUE(catalogue.getChannels().url.ends_with("/api/api.mainTavo.php?client_info=%@&json=%@"));
    EXPECT_TRUE(catalogue.getSwitchs().url.ends_with("/api/api.client_public.php?client_info=%@&json=%@"));
    EXPECT_TRUE(catalogue.addFeedbackWithContent(Value("x"), Value("y"), 0)
                    .url.ends_with("/api/api.app.php?client_info=%@&json=%@"));
}

TEST_F(RequestCatalogueTest, RelatedPageEscapesItsValues) {
    // This request has no JSON part: its values go straight into the address, so the parameters
    // stay empty. "&" and "=" have to be escaped to %26 and %3D, or the id would split into a
    // second parameter. A start of "0" is left out.
    const CatalogueRequest request =
        RequestCatalogue(kNobody).getRelatedVideosWithFlvid(Value("a&b=c"), Value("0"), Value("20"));
    EXPECT_TRUE(request.params.empty());
    EXPECT_EQ(request.endpoint, Endpoint::RelatedPage);
    EXPECT_TRUE(request.url.ends_with("/u66/relate_m.phtml?vid=a%26b%3Dc&num=20")) << request.url;
    // A later page names where it starts, so load-more brings new items.
    const CatalogueRequest more =
        RequestCatalogue(kNobody).getRelatedVideosWithFlvid(Value("a&b=c"), Value("30"), Value("30"));
    EXPECT_TRUE(more.url.ends_with("/u66/relate_m.phtml?vid=a%26b%3Dc&num=30&start=30")) << more.url;
}

// Whether a comment is new or a reply is decided by the comment id alone: without one the action
// is "insert" and the id is sent as empty text, with one it is "reply".
TEST_F(RequestCatalogueTest, CommentsAreRoutedByTheirOwnName) {
    Video video;
    video.setFlvid("f1");
    const RequestCatalogue catalogue(kSignedIn);
    // The video has no owner yet, so "v_userid" carries its own name as the value. With a
    // signed-in user, the sender text ends in the login time, 1700000000, and not in the time
    // passed to the call.
    const CatalogueRequest insert = catalogue.addCommentWithVideo(video, Value(), Value("赞"), 1800000000);
    EXPECT_EQ(insert.params.get("a"), Value("insert"));
    EXPECT_EQ(insert.params.get("cmt_id"), Value(""));
    EXPECT_EQ(insert.params.get("v_userid"), Value("v_userid"));
    EXPECT_EQ(insert.params.get("c_userid"), Value("runner"));
    EXPECT_TRUE(insert.params.get("mobile_user").text().ends_with("@1700000000"));
    // The user info is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(insert.fixedUserInfo);
    EXPECT_EQ(insert.fixedUserInfo->get("protocol"), Value("addComment"));

    // The request above is already built, so giving the same video an owner now affects only the
    // reply.
    video.setUser_id("owner");
    // With nobody signed in, "c_userid" is empty and the sender text ends in the time passed in,
    // 1800000000, as there is no login time to use.
    const CatalogueRequest reply =
        RequestCatalogue(kNobody).addCommentWithVideo(video, Value("c9"), Value("赞"), 1800000000);
    EXPECT_EQ(reply.params.get("a"), Value("reply"));
    EXPECT_EQ(reply.params.get("cmt_id"), Value("c9"));
    EXPECT_EQ(reply.params.get("v_userid"), Value("owner"));
    EXPECT_EQ(reply.params.get("c_userid"), Value(""));
    const std::string sender = reply.params.get("mobile_user").text();
    EXPECT_TRUE(sender.ends_with("@1800000000")) << sender;
    // A minus sign in front would mean that a negative number got into the sender text.
    EXPECT_NE(sender.front(), '-');
}

// The lowest 32-bit number, -2147483648, has no positive counterpart in 32 bits, so the result has
// to be wider; negating it in 32 bits would overflow.
TEST_F(RequestCatalogueTest, AbsoluteValueOfTheLowest32BitNumber) { EXPECT_EQ(absoluteValue(INT32_MIN), 2147483648LL); }

}  // namespace
}  // namespace tavo
