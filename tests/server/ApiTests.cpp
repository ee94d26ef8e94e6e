// The request types of the home feed, the play list, play records and favourites, the
// client's services, and the counted reports (beacon, push, ads).

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "server/Site.h"
#include "server/catalogue/DataFolder.h"
#include "server/catalogue/GeneratorDigest.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/SignedRequest.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Tests here read counters before and after a request and compare the difference, so that what
// earlier requests added does not matter. Settings are changed directly on the running server's
// site object and then read back through a request.
class ApiTest : public ServerTest {
protected:
    // Makes a signed request and returns the answer's JSON. The classification must be 0 even for
    // an answer that refuses the request, so tests of refusals look at `error.code` in the
    // returned value. A failed classification is recorded with the body, and the test goes on.
    Value call(const char* endpoint, Dictionary params) {
        // The product type is added before signing, so it is part of the signed parameters; a test
        // can pass its own instead.
        if (!params.contains("product_type")) params.set("product_type", "Davuroviz_ovivuv");
        Fetched answer = fetch(signedUrl(server().baseUrl(), endpoint, std::move(params), apiSalt()));
        EXPECT_EQ(classifySigned(answer), 0) << answer.body;
        return jsonOf(answer);
    }
    Value cached(Dictionary params) { return call("/api/api.mainTavo.php", std::move(params)); }
    Value publicCall(Dictionary params) { return call("/api/api.client_public.php", std::move(params)); }
    // Asked from the running server's accounts, so the value fits the account that this server
    // knows.
    std::string demoUserHex() { return server().site().accounts().userHexOf(StandInServer::demoAccount()); }
};

TEST_F(ApiTest, HomeFeedHasBannerSectionsAndLaunchPicture) {
    Value top = cached({{"type", "get_top_recommend"}});
    // For this list `num` is the number of entries sent. The channel lists use it differently, as
    // the total over all pages.
    EXPECT_EQ(top["num"].integerValue(), static_cast<std::int64_t>(top["data"].count()));
    // An ASSERT, because the next line reads the first entry.
    ASSERT_GE(top["data"].count(), 3u);
    EXPECT_FALSE(top["data"].at(0)["bimg"].text().empty());

    // An empty `user_hex` asks for the feed as a visitor who is not signed in.
    Value feed = cached({{"type", "get_recommend_videos"}, {"user_hex", ""}});
    ASSERT_EQ(feed["data"].count(), 12u);
    const Value& first = feed["data"].at(0);
    EXPECT_EQ(first["value"]["cid"].text(), "Tavo");
    bool hasAlbum = false, hasTopic = false;
    // The flags gather over the whole section, so the album and the topic may stand anywhere in
    // it. An entry counts only if it also carries the field that goes with its sub type: `aid` for
    // "20", `topic_type` for "10".
    for (const Value& item : first["data"].array()) {
        hasAlbum |= item["sub_type"].text() == "20" && item["sub_content"]["aid"].isText();
        hasTopic |= item["sub_type"].text() == "10" && item["sub_content"]["topic_type"].isText();
    }
    EXPECT_TRUE(hasAlbum);
    EXPECT_TRUE(hasTopic);

    // The same request with a user's hex: the second section is now the one with cid "0".
    Value signedIn = cached({{"type", "get_recommend_videos"}, {"user_hex", demoUserHex()}});
    EXPECT_EQ(signedIn["data"].at(1)["value"]["cid"].text(), "0") << "the interests section";

    Value start = cached({{"type", "get_start_pic"}});
    EXPECT_EQ(start["error"]["code"], Value(0));
    // The picture's address from the answer is fetched too, so an address that leads nowhere fails
    // here.
    EXPECT_EQ(fetch(start["data"]["img"].text()).status, 200);
}

TEST_F(ApiTest, ChannelPagesAndTheMovieSwitch) {
    // The channel holds fewer videos than the 30 asked for, so this one page shows the whole list
    // and serves as the reference for the next request.
    Value first =
        cached({{"type", "get_channel_videos"}, {"cid", "1"}, {"start", "0"}, {"num", "30"}, {"is_pre", "n"}});
    // `start` counts videos, not pages: from 20 on, 26 - 20 = 6 are left, and the first of them is
    // entry 20 of the full list.
    Value second =
        cached({{"type", "get_channel_videos"}, {"cid", "1"}, {"start", "20"}, {"num", "30"}, {"is_pre", "n"}});
    EXPECT_EQ(first["num"].integerValue(), 26);
    EXPECT_EQ(first["data"].count(), 26u);
    EXPECT_EQ(second["data"].count(), 6u);
    EXPECT_EQ(second["data"].at(0)["flvid"], first["data"].at(20)["flvid"]);
    // A start past the end is no error: the page is empty and `num` still gives the total of 26.
    Value end = cached({{"type", "get_channel_videos"}, {"cid", "1"}, {"start", "30"}, {"num", "30"}, {"is_pre", "n"}});
    EXPECT_EQ(end["data"].count(), 0u);
    EXPECT_EQ(end["num"].integerValue(), 26);

    // The two requests differ only in `is_pre`, which chooses between films ("n") and trailers
    // ("y"). Both lists must hold something before their first entries are compared.
    Value films =
        cached({{"type", "get_channel_videos"}, {"cid", "25"}, {"start", "0"}, {"num", "30"}, {"is_pre", "n"}});
    Value trailers =
        cached({{"type", "get_channel_videos"}, {"cid", "25"}, {"start", "0"}, {"num", "30"}, {"is_pre", "y"}});
    EXPECT_GT(films["num"].integerValue(), 0);
    EXPECT_GT(trailers["num"].integerValue(), 0);
    EXPECT_NE(films["data"].at(0)["flvid"], trailers["data"].at(0)["flvid"]);
}

TEST_F(ApiTest, ChannelListsHoldAlbumsSeriesNotesAndEmptyChannels) {
    // Fetches up to 30 entries from an offset; `start` is a number here and is sent as text.
    auto page = [&](const char* cid, int start) {
        return cached({{"type", "get_channel_videos"},
                       {"cid", cid},
                       {"start", std::to_string(start)},
                       {"num", "30"},
                       {"is_pre", "n"}});
    };
    Value originals = page("3", 0);
    int albums = 0;
    for (const Value& item : originals["data"].array()) {
        // An album is recognised by both types together, "4" with "20". Each one found must have
        // an id to open it with and a picture to show.
        if (item["vtype"].text() == "4" && item["sub_type"].text() == "20") {
            ++albums;
            EXPECT_TRUE(item["sub_content"]["aid"].isText());
            EXPECT_FALSE(item["mimg"].text().empty());
        }
    }
    EXPECT_GE(albums, 1);
    // The total equals the entries sent, so the whole channel fits on this first page.
    EXPECT_EQ(originals["num"].integerValue(), static_cast<std::int64_t>(originals["data"].count()));

    Value series = page("35", 0);
    ASSERT_GT(series["data"].count(), 0u);
    EXPECT_FALSE(series["data"].at(0)["opera_title"].text().empty());
    EXPECT_FALSE(series["data"].at(0)["update_info"].text().empty());

    // The popular channel runs to several pages, the last one short.
    Value popular = page("57", 0);
    // More than 60 entries are needed so that a third page, from offset 60, has a first entry to
    // read.
    std::int64_t total = popular["num"].integerValue();
    ASSERT_GT(total, 60);
    EXPECT_EQ(page("57", 60)["data"].at(0)["flvid"].isText(), true);
    // Integer division rounds down to the start of the last page: with 70 entries, 70 / 30 * 30 =
    // 60, and the page from there holds 70 % 30 = 10.
    EXPECT_EQ(static_cast<std::int64_t>(page("57", static_cast<int>(total / 30 * 30))["data"].count()), total % 30);

    // A channel without entries is answered without an error, but `data` is null rather than a
    // list.
    Value empty = page("99", 0);
    EXPECT_EQ(empty["error"]["code"], Value(0));
    EXPECT_TRUE(empty["data"].isNull()) << "a channel with nothing listed answers no data";
    EXPECT_EQ(empty["num"].integerValue(), 0);
}

TEST_F(ApiTest, SeriesAndAlbumListsAndRelatedVideos) {
    Value tv = cached({{"type", "get_channel_videos"}, {"cid", "35"}, {"start", "0"}, {"num", "30"}, {"is_pre", "n"}});
    const Value& series = tv["data"].at(0);
    EXPECT_EQ(series["vtype"].text(), "2");
    // The series' `opera_id` from the channel list is passed on as `mid`, as a client would do
    // when opening it. Its `vid_sum` is text and is converted before it is compared with the
    // number in `num`.
    Value episodes = cached({{"type", "get_video_list"}, {"mid", series["opera_id"]}, {"start", "0"}, {"num", "108"}});
    EXPECT_EQ(episodes["num"].integerValue(), platform::integerValueOfText(series["vid_sum"].text()));
    EXPECT_EQ(episodes["config"]["finished"], series["finished"]);

    // A TV play still being updated runs newest first; a finished one oldest first.
    for (const char* operaId : {"5001", "5002"}) {
        Value list = cached({{"type", "get_video_list"}, {"mid", operaId}, {"start", "0"}, {"num", "108"}});
        const Value& data = list["data"];
        // Two episodes at least, since the order is read from the indexes of the first two.
        ASSERT_GT(data.count(), 1u);
        // "n" stands for a series that is not finished. The comparison of the two indexes must
        // come out as this flag: true when the list runs down, false when it runs up.
        const bool newestFirst = list["config"]["finished"].text() == "n";
        EXPECT_EQ(data.at(0)["index"].integerValue() > data.at(1)["index"].integerValue(), newestFirst) << operaId;
    }

    Value feed = cached({{"type", "get_recommend_videos"}});
    std::string aid;
    // The loop does not stop at a match, so the last album of the first section is the one opened
    // below.
    for (const Value& item : feed["data"].at(0)["data"].array()) {
        if (item["sub_type"].text() == "20") aid = item["sub_content"]["aid"].text();
    }
    Value album = cached({{"type", "get_video_list"}, {"aid", aid}, {"start", "0"}, {"num", "30"}});
    EXPECT_GT(album["data"].count(), 0u);

    // This address is fetched as it stands, without the signing that `call` does, and its answer
    // must still classify as 0.
    Fetched related = fetch(url("/u66/relate_m.phtml?vid=100005&num=10"));
    EXPECT_EQ(classifySigned(related), 0);
    EXPECT_EQ(jsonOf(related)["data"].count(), 10u);
    // A page from an offset goes on where the one before ended.
    Value first = jsonOf(fetch(url("/u66/relate_m.phtml?vid=100005&num=4")));
    // Starting at 2, the two videos must be the third and fourth of the four above. A list that
    // changed its order between requests would fail here.
    Value next = jsonOf(fetch(url("/u66/relate_m.phtml?vid=100005&num=2&start=2")));
    ASSERT_EQ(next["data"].count(), 2u);
    EXPECT_EQ(next["data"].at(0)["flvid"], first["data"].at(2)["flvid"]);
    EXPECT_EQ(next["data"].at(1)["flvid"], first["data"].at(3)["flvid"]);
}

// A series still being updated, TV play or variety show, lists its newest episode first
// (the client marks the first item "new"); a finished one lists them in order.
TEST_F(ApiTest, AnUpdatingSeriesOfEitherKindListsItsNewestEpisodeFirst) {
    // Holds texts such as "3 updating", so that the end of the test can tell which kinds of series
    // the loop met.
    std::set<std::string> seen;  // kind and finished
    for (int id = 5001; id < 5100; ++id) {
        Value list = cached({{"type", "get_video_list"}, {"mid", std::to_string(id)}, {"start", "0"}, {"num", "108"}});
        // Numbers in the range that have no episodes are passed over, so the range may be wider
        // than the series that exist.
        if (list["data"].count() == 0) continue;
        const Value& first = list["data"].at(0);
        const bool updating = list["config"]["finished"].stringValue() == "n";
        // Newest first means that the first index equals the number of episodes: an updating
        // series of 24 starts with 24, a finished one with 1.
        const std::int64_t expected = updating ? list["num"].integerValue() : 1;
        EXPECT_EQ(platform::integerValueOfText(first["index"].stringValue()), expected) << id;
        seen.insert(first["vtype"].stringValue() + (updating ? " updating" : " finished"));
    }
    // Without this the loop could pass on a site where no such show exists, and the rule would go
    // untested for it.
    EXPECT_TRUE(seen.count("3 updating")) << "the sample site has an updating variety show";
}

TEST_F(ApiTest, TopicVideosOfThePlayList) {
    Value topicVideos = publicCall({{"type", "get_topic_videolist"},
                                    {"start", "0"},
                                    {"num", "30"},
                                    {"topic_id", "401"},
                                    {"sort", "new"},
                                    {"user_hex", "userhex"}});
    EXPECT_EQ(topicVideos["num"].integerValue(), 12);
    // Each entry names its video in two fields, and for the first one they must agree.
    EXPECT_EQ(topicVideos["data"].at(0)["vote_vid"], topicVideos["data"].at(0)["flvid"]);
    // A topic that does not exist is refused with an error code, unlike a channel with nothing
    // listed, which is answered with code 0.
    Value unknown = publicCall({{"type", "get_topic_videolist"}, {"start", "0"}, {"num", "30"}, {"topic_id", "1"}});
    EXPECT_NE(unknown["error"]["code"].integerValue(), 0);
}

// The tab's smaller rows show `img_land` and no title, its first row `img` under the title:
// two pictures, the wide one of each topic its own (it carries the name). Once the list
// served the wide picture as both.
TEST_F(ApiTest, TheTopicListGivesEachTopicItsBannerAndItsOwnWidePicture) {
    // A set drops repeats, so its size at the end counts the different wide pictures.
    std::set<std::string> wide;
    std::int64_t total = 0;
    // Two pages of 30 cover the 45 topics: 30 from the first and 15 from the second.
    for (const char* start : {"0", "30"}) {
        Value page =
            publicCall({{"type", "get_topics_list"}, {"topic_version_type", "3"}, {"start", start}, {"num", "30"}});
        // Each page carries the total for the whole list, so it is simply overwritten and not
        // added up.
        total = page["num"].integerValue();
        for (const Value& topic : page["data"].array()) {
            const std::string id = topic["topic_id"].text();
            EXPECT_NE(topic["img"].text(), topic["img_land"].text()) << id;
            // The topic's id must be part of the wide picture's path, which ties the picture to
            // this topic and not to a neighbour.
            EXPECT_TRUE(topic["img_land"].text().find("/pic/topic/" + id + "_land.jpg") != std::string::npos) << id;
            wide.insert(topic["img_land"].text());
        }
    }
    EXPECT_EQ(total, 45);
    // As many different pictures as topics: no two topics share a wide one. The banners are left
    // out of this count because rounds of one topic share theirs.
    EXPECT_EQ(wide.size(), 45u);
    Value first = publicCall({{"type", "get_topics_list"}, {"topic_version_type", "3"}, {"start", "0"}, {"num", "30"}});
    for (const char* field : {"img", "img_land"})
        EXPECT_EQ(fetch(first["data"].at(6)[field].text()).status, 200) << field;
    // The entry at index 6 is an earlier round of the topic at index 0: its title has a suffix of
    // its own, while its banner is the same picture.
    EXPECT_EQ(first["data"].at(6)["title"].text(), "拍出你的城市（往期1）");
    EXPECT_EQ(first["data"].at(6)["img"].text(), first["data"].at(0)["img"].text())
        << "an earlier round shares the banner";
}

TEST_F(ApiTest, PlayRecordsAndFavouritesFollowTheSignedInUser) {
    std::string userHex = demoUserHex();
    // Removes both records first, so that the history below shows what this test adds. The answer
    // is not checked, as there may be nothing to delete.
    publicCall({{"type", "del_playrecord"},
                {"data", Array{Value(Dictionary{{"flvid", "100003"}}), Value(Dictionary{{"flvid", "100004"}})}},
                {"user_hex", userHex}});
    // 100003 comes first in the array and 100004 last; the history lists the latest first, so
    // 100004 must come out on top with its play time of 30.
    Array records{Value(Dictionary{{"flvid", "100003"}, {"play_time", "12"}, {"opera_id", "0"}}),
                  Value(Dictionary{{"flvid", "100004"}, {"play_time", "30"}, {"opera_id", "0"}})};
    EXPECT_EQ(publicCall({{"type", "add_playrecord"}, {"data", records}, {"user_hex", userHex}})["error"]["code"],
              Value(0));
    // `start` and `num` go as numbers here and as text in the other requests, and both forms are
    // accepted.
    Value history = publicCall({{"type", "get_record_videos"}, {"start", 0}, {"num", 30}, {"user_hex", userHex}});
    // At least two, not exactly two, since the user may have other records as well.
    ASSERT_GE(history["data"].count(), 2u);
    EXPECT_EQ(history["data"].at(0)["flvid"].text(), "100004");
    EXPECT_EQ(history["data"].at(0)["play_time"].text(), "30");

    // The first answer is not checked, because the video may already be among the favourites.
    // After it the video surely is, so the second request must report it as already collected.
    publicCall({{"type", "add_collection"}, {"data", Array{Value("100007")}}, {"user_hex", userHex}});
    Value twice = publicCall({{"type", "add_collection"}, {"data", Array{Value("100007")}}, {"user_hex", userHex}});
    EXPECT_EQ(twice["error"]["code"], Value(UserApi::kAlreadyCollected));
    // No video has the id "1", which gives a different code from the repeated one.
    Value unknown = publicCall({{"type", "add_collection"}, {"data", Array{Value("1")}}, {"user_hex", userHex}});
    EXPECT_EQ(unknown["error"]["code"], Value(UserApi::kCollectFailed));
    // Looks through the catalogue for a video uploaded by the demo account itself, which may not
    // be collected. The search stops at the first match, and ids without a video give a null
    // pointer and are skipped.
    std::string own;
    for (int id = 100001; id < 101000 && own.empty(); ++id) {
        const auto* video = server().site().catalogue().video(std::to_string(id));
        if (video && video->get("user_id").text() == StandInServer::demoAccount()) own = std::to_string(id);
    }
    Value ownVideo = publicCall({{"type", "add_collection"}, {"data", Array{Value(own)}}, {"user_hex", userHex}});
    EXPECT_EQ(ownVideo["error"]["code"], Value(UserApi::kCollectOwnVideo));
    Value favourites =
        publicCall({{"type", "get_collect_videos"}, {"start", "0"}, {"num", "30"}, {"user_hex", userHex}});
    // The refused requests above left nothing in front of it: the collected video is still the
    // first favourite.
    EXPECT_EQ(favourites["data"].at(0)["flvid"].text(), "100007");
    publicCall({{"type", "delete_collection"}, {"data", Array{Value("100007")}}, {"user_hex", userHex}});
    Value after = publicCall({{"type", "get_collect_videos"}, {"start", "0"}, {"num", "30"}, {"user_hex", userHex}});
    // Checks the whole list, and passes for an empty one too.
    for (const Value& item : after["data"].array()) EXPECT_NE(item["flvid"].text(), "100007");

    // A hex that belongs to no account gets an error instead of an empty list.
    Value stranger = publicCall({{"type", "get_collect_videos"}, {"start", "0"}, {"num", "30"}, {"user_hex", "0000"}});
    EXPECT_NE(stranger["error"]["code"].integerValue(), 0);
}

TEST_F(ApiTest, SwitchesActivationVersionAndPraise) {
    Value switches = publicCall({{"type", "get_switchs"}});
    // Values of switches are sent as text, numbers included.
    EXPECT_EQ(switches["data"]["switch_m3u8_duration"].text(), "900000");
    // Set on the running server, and visible in the very next answer without a restart.
    server().site().clientApi().setSwitches(Dictionary{{"video_quality", "qvga"}});
    EXPECT_EQ(publicCall({{"type", "get_switchs"}})["data"]["video_quality"].text(), "qvga");

    // Read before the request, so the check holds whatever was counted earlier.
    std::int64_t before = server().counters().value("active_client");
    publicCall({{"type", "active_client"}});
    EXPECT_EQ(server().counters().value("active_client"), before + 1);

    server().site().clientApi().setVersion("500", "新版本");
    Value version = publicCall({{"type", "get_version"}, {"app_type", "Tavovideo"}, {"phone_type", "iphone"}});
    EXPECT_EQ(version["data"]["version_code"].text(), "500");

    Value praise = cached({{"type", "top_video"}, {"flvid", "100010"}});
    // The same video praised twice in a row counts twice. Votes are text and are converted, then
    // compared with each other, so the number it started from does not matter.
    Value again = cached({{"type", "top_video"}, {"flvid", "100010"}});
    EXPECT_EQ(platform::integerValueOfText(again["data"]["votes"].text()),
              platform::integerValueOfText(praise["data"]["votes"].text()) + 1);
}

TEST_F(ApiTest, BeaconPushAndAdsAreCounted) {
    std::int64_t beacons = server().counters().value("stat.gif");
    // The last parameter has a colon in its name; the beacon must be answered and counted with it.
    Fetched beacon = fetch(url("/stat.gif?statid=iphone_app&cid=1&l=x&t=abc&vid=100001&client_info:model=x"));
    EXPECT_EQ(beacon.headers["content-type"], "image/gif");
    // The first six bytes are the signature of a GIF file, so the body is a picture in fact and
    // not only by its content type.
    EXPECT_EQ(beacon.body.substr(0, 6), "GIF89a");
    EXPECT_EQ(server().counters().value("stat.gif"), beacons + 1);
    EXPECT_EQ(server().requestLog().entriesForPath("/stat.gif").at(0).query.get("t").text(), "abc");

    Value push = jsonOf(fetch(url("/api/api.mqtt.php?type=add_target&key=k&target=token123&mobile_type=2")));
    EXPECT_EQ(push["error"]["code"], Value(0));
    // The server keeps the target it was last given, which shows that the parameter was read and
    // not just answered.
    EXPECT_EQ(server().site().push().lastTarget(), "token123");

    Value adSwitch = jsonOf(fetch(url("/phtml/switch.phtml")));
    // A number here, not text as in the switches of the client's own service.
    EXPECT_EQ(adSwitch["data"]["ad_switch"], Value(1));
    // The JSON travels as one form field, so its quotes, braces and colons are percent-encoded to
    // keep the form readable.
    std::string form =
        "json=" + platform::percentEncode(R"({"video_info":{"vid":"100001"},"client_info":{},"user_info":{}})");
    Value ads = jsonOf(fetch(url("/api/1386000000123456/api.ad_167.json"), FetchOptions::withForm(form)));
    // The answer is an array of groups, each with a list of ads; the first ad of the first group
    // is followed through its addresses below.
    const Value& ad = ads.at(0)["ad_list"].at(0);
    EXPECT_EQ(ads.at(0)["type"].text(), "1");
    // Asks for the first byte alone: 206 shows that the media is served in ranges, as a player
    // needs for seeking.
    EXPECT_EQ(fetch(ad["play_url"].text(), FetchOptions::withRange("0-0")).status, 206);
    // The ad plays its own media, marked as an ad, not a sample video's test card with its
    // title (it was the first sample's, and looked like the wrong video playing).
    EXPECT_EQ(ad["play_url"].text(), url("/media/ad/qvga.mp4"));

    // The site's exposures must rise by exactly one, although a click and a user exposure are
    // fetched as well: each kind has a counter of its own.
    std::int64_t exposures = server().counters().value("ad.exposure.site");
    // Built as a client would do it: the address from the ad, the user parameter, then the
    // arguments that the ad supplies in `urlagrs`.
    std::string siteExposure = ad["acs_viewurl"].at(0)["url"].text() + "?acsuid=u&" + ad["urlagrs"].text();
    EXPECT_EQ(fetch(siteExposure).status, 200);
    EXPECT_EQ(fetch(ad["acs_clickurl"].text() + "?acsuid=u&" + ad["urlagrs"].text()).status, 200);
    EXPECT_EQ(fetch(ad["viewurl"].at(0)["url"].text()).status, 200);
    EXPECT_EQ(server().counters().value("ad.exposure.site"), exposures + 1);
    EXPECT_GE(server().counters().value("ad.click"), 1);
    EXPECT_GE(server().counters().value("ad.exposure.user"), 1);
    EXPECT_GE(server().counters().value("ad.request"), 1);
}

TEST_F(ApiTest, ASecondServerReusesTheDataFolder) {
    // The stamp's time is taken before the second server starts. If it is unchanged afterwards,
    // the start did not write the stamp anew.
    auto stamp = std::filesystem::last_write_time(testDataFolder() / "stamp");
    ServerOptions options;
    options.dataFolder = testDataFolder();
    StandInServer second(options);
    ASSERT_TRUE(second.start());
    // Both servers run at once, so they need different ports.
    EXPECT_NE(second.port(), server().port());
    EXPECT_EQ(std::filesystem::last_write_time(testDataFolder() / "stamp"), stamp);
    // Reads a video through the second server, which shows that it answers from the shared folder
    // and did not merely start.
    Fetched answer = fetch(second.baseUrl() + "/mobile/100001/?src=3gapi");
    EXPECT_TRUE(jsonOf(answer)["info"].isDictionary());
    second.stop();
}

// A folder whose pictures an earlier drawing made gets them drawn again at the next
// start, once, and keeps the media it made before (the long part of a first start).
TEST_F(ApiTest, PicturesOfAnEarlierDrawingAreDrawnAgainAndTheMediaIsKept) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart, and a folder left by an ended run is
    // removed before it is filled.
    const fs::path folder = fs::temp_directory_path() / ("tavo-data-folder-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "pictures");
    // Everything but the pictures is copied from the tests' folder, so `prepare` finds finished
    // media and only pictures to make. The recursive option covers the folders and does no harm
    // for the single file.
    for (const char* part : {"stamp", "catalogue", "media"})
        fs::copy(testDataFolder() / part, folder / part, fs::copy_options::recursive);
    // The stream is a temporary, closed at the end of this statement, so the old stamp is on disk
    // before `prepare` reads the folder.
    std::ofstream(folder / "pictures" / "stamp") << "pictures 1";
    const fs::path movie = folder / "media" / "m1" / "wvga.mp4";
    ASSERT_TRUE(fs::exists(movie));
    // Taken from the copy, not from the source, since copying gives the file a time of its own.
    const auto madeAt = fs::last_write_time(movie);
    // Reads the file anew at each call, so it gives the stamp as it is after `prepare`.
    auto pictureStamp = [&] {
        std::stringstream text;
        text << std::ifstream(folder / "pictures" / "stamp").rdbuf();
        return text.str();
    };

    DataFolder data(folder);
    const int mediaSets = ServerOptions::forTests().mediaSetCount;
    ASSERT_TRUE(data.prepare(mediaSets, StandInServer::demoAccount()));
    // The old stamp, "pictures 1", has been replaced by one that names the current drawing; that
    // is what lets the next start leave the pictures alone.
    EXPECT_NE(pictureStamp().find(generator_digest::kDrawing), std::string::npos) << "the drawing's digest";
    const fs::path tile = folder / "pictures" / "v" / "100001_m.jpg";
    ASSERT_TRUE(fs::exists(tile));
    // The suffix is added to a copy of the path, giving "100001_m.jpg.part"; no partly written
    // picture may be left beside the finished one.
    EXPECT_FALSE(fs::exists(fs::path(tile) += ".part"));
    // An unchanged time means that the movie was not made again while the pictures were.
    EXPECT_EQ(fs::last_write_time(movie), madeAt);

    // The second `prepare` finds the stamp up to date and must leave the tile as it is, which its
    // unchanged time shows.
    const auto drawnAt = fs::last_write_time(tile);
    ASSERT_TRUE(data.prepare(mediaSets, StandInServer::demoAccount()));
    EXPECT_EQ(fs::last_write_time(tile), drawnAt) << "drawn once";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace server::testing
