#include <gtest/gtest.h>

#include <algorithm>

#include "PlayListTestWorld.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Config.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using server::Fault;

// The sample site: TV play 5002 is still being updated and has 17 episodes, 100199 to
// 100215, listed newest first; variety show 5009 has 14, from 100312, oldest first; album
// 301 and topics from 401.
constexpr const char* kUpdatingTVPlay = "5002";
constexpr const char* kVarietyShow = "5009";

// One row of the table below. `requestType` is the name the server logs the request under and
// `protocol` the name in the list's own user info. They differ for favourites
// ("get_collect_videos", "getCollectVideos") and for cloud, so one can't be derived from the
// other.
struct FirstPageCase {
    const char* name;
    int kind;
    Dictionary start;
    // Null leaves the topic id unset; the topic row is the one that needs it.
    const char* topicId;
    const char* requestType;
    const char* idKey;  // the list's id among the request's values
    const char* idValue;
    // The page size expected in `num`: 108 for the TV play, 30 for the other rows.
    const char* number;
    const char* protocol;
};

TEST_F(PlayListTest, RefreshAsksEachKindForItsFirstPage) {
    const FirstPageCase cases[] = {
        {"single",
         0,
         {{"flvid", "100199"}},
         nullptr,
         "get_related_videos",
         "vid",
         "100199",
         "30",
         "get_related_videos"},
        {"single (1)",
         1,
         {{"flvid", "100199"}},
         nullptr,
         "get_related_videos",
         "vid",
         "100199",
         "30",
         "get_related_videos"},
        {"TV play",
         2,
         {{"flvid", "100203"}, {"opera_id", kUpdatingTVPlay}},
         nullptr,
         "get_video_list",
         "mid",
         kUpdatingTVPlay,
         "108",
         "get_video_list"},
        {"variety show",
         3,
         {{"flvid", "100312"}, {"opera_id", kVarietyShow}},
         nullptr,
         "get_video_list",
         "mid",
         kVarietyShow,
         "30",
         "get_video_list"},
        {"album",
         10,
         {{"vtype", "4"}, {"sub_type", "20"}, {"sub_content", Dictionary{{"aid", "301"}}}},
         nullptr,
         "get_video_list",
         "aid",
         "301",
         "30",
         "get_video_list"},
        {"favourites",
         6,
         {{"flvid", "100199"}},
         nullptr,
         "get_collect_videos",
         nullptr,
         nullptr,
         "30",
         "getCollectVideos"},
        {"topic",
         7,
         {{"flvid", "100199"}},
         "401",
         "get_topic_videolist",
         "topic_id",
         "401",
         "30",
         "get_topic_videolist"},
        {"cloud", 9, {{"flvid", "100199"}}, nullptr, "get_play_list", nullptr, nullptr, "30", "get_playlist"},
    };
    // Each row gets an empty log and a new list, so one logged request and one outcome can only
    // come from that row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->requestLog().clear();
        list_ = platform::make<WatchedPlayList>();
        list_->initPlayListManagerWithStartVideo(video(c.start), 0, std::nullopt, 0, c.kind);
        // The topic id is no set-up argument. It has to be in place before the refresh, whose
        // request carries it.
        if (c.topicId) list_->setTopicID(std::string(c.topicId));
        list_->refresh();
        ASSERT_TRUE(waitForOutcomes(1));

        auto log = server_->requestLog().entriesOfType(c.requestType);
        ASSERT_EQ(log.size(), 1u);
        // The related page takes its values in the address; the API gets signed parameters.
        const Dictionary& values = log[0].params.empty() ? log[0].query : log[0].params;
        EXPECT_EQ(values.get("num").stringValue(), c.number);
        // A request without signed parameters is the related page's, and for it just the count and
        // the video id are checked, not a start.
        if (!log[0].params.empty()) {
            EXPECT_EQ(values.get("start").stringValue(), "0");
        }
        if (c.idKey) {
            EXPECT_EQ(values.get(c.idKey).stringValue(), c.idValue);
        }
        // The user info comes back with the outcome and tells a first page ("refresh") from a
        // later one ("request").
        EXPECT_EQ(list_->outcomes[0].get("protocol"), Value(c.protocol));
        EXPECT_EQ(list_->outcomes[0].get("type"), Value("refresh"));
    }
}

// Four pages in a row: the start sent is the page number times 30, and the page number goes up by
// one with each answer.
TEST_F(PlayListTest, FavouritesPageOnByThirty) {
    const std::string account = server::StandInServer::demoAccount();
    // Favourites belong to an account, so the demo account's user hex is stored before the list
    // asks for them.
    StorageTools::saveValueWithKey(keys::kUserHex, Value(server_->site().accounts().userHexOf(account)));
    auto& lists = server_->site().userLists();
    // The server is shared, so a favourite is added only to an empty collection, and only what was
    // added here is taken out again.
    const bool added = lists.collections(account).empty();
    if (added) lists.addCollections(account, {"100199"});

    list_->initPlayListManagerWithStartVideo(videoWithId("100199"), 0, std::nullopt, 0, 6);
    list_->refresh();
    ASSERT_TRUE(waitForOutcomes(1));
    // Each page is awaited before the next is asked for, because the answer moves the page number
    // on. With the refresh as the first outcome, request `more` is outcome 1 + `more`.
    for (std::size_t more = 1; more <= 3; ++more) {
        list_->requestMore();
        ASSERT_TRUE(waitForOutcomes(1 + more));
    }
    if (added) lists.deleteCollections(account, {"100199"});

    std::vector<std::string> starts;
    for (const auto& entry : server_->requestLog().entriesOfType("get_collect_videos"))
        starts.push_back(entry.params.get("start").stringValue());
    EXPECT_EQ(starts, (std::vector<std::string>{"0", "30", "60", "90"}));
    // Index 3 is the outcome of the third `requestMore()`, after the refresh at index 0.
    EXPECT_EQ(list_->outcomes[3].get("type"), Value("request"));
    EXPECT_EQ(list_->page(), 4);
}

TEST_F(PlayListTest, ATopicListNamesItsTopicAndAFixedStartAndFetchesAllTwelve) {
    list_->initPlayListManagerWithStartVideo(videoWithId("100199"), 0, std::nullopt, 0, 7);
    list_->setTopicID(std::string("402"));
    list_->refresh();
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(list_->totalcount(), 12);
    EXPECT_EQ(list_->playList().size(), 12u);
    // Twelve items against a total of twelve: the list tells the success first and then that
    // everything is fetched.
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"success", "allFetched"}));

    // Having everything does not stop `requestMore()`: a second request goes out, and it asks from
    // 30, past the twelve items.
    list_->requestMore();
    ASSERT_TRUE(waitForOutcomes(2));
    auto log = server_->requestLog().entriesOfType("get_topic_videolist");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].params.get("start").stringValue(), "30");
    EXPECT_EQ(log[1].params.get("topic_id").stringValue(), "402");
    // The user info keeps "0" for this later page too, although the request itself asked from 30.
    // The start in the user info is therefore no guide to which topic page was answered.
    EXPECT_EQ(list_->outcomes[1].get("start"), Value("0"));
    EXPECT_EQ(list_->outcomes[1].get("type"), Value("request"));
}

// With `finished` at "n" a TV play moves towards lower indexes, since its newest episode is listed
// first.
TEST_F(PlayListTest, ATVPlayStillBeingUpdatedPlaysItsListBackwards) {
    auto start = video({{"flvid", "100203"}, {"opera_id", kUpdatingTVPlay}, {"finished", "n"}});
    PlayListManager::Videos episodes{videoWithId("100199"), videoWithId("100200"), videoWithId("100201")};
    list_->initPlayListManagerWithStartVideo(start, 2, episodes, 17, 2);
    // The index 2 passed in is not kept. Set-up puts the start video behind the three episodes, at
    // position 3, and leaves the index at 0.
    EXPECT_EQ(list_->playingItemIndex(), 0);
    EXPECT_EQ(list_->playList().back(), start);
    EXPECT_EQ(list_->playList().size(), 4u);
    EXPECT_FALSE(list_->isUpdateFinished());
    EXPECT_EQ(list_->totalcount(), 17);

    // Position 3 is the start video, so the next one is at 2, which is `episodes[2]`.
    list_->setPlayingItemIndex(3);
    EXPECT_EQ(list_->nextPlayItem(), episodes[2]);
    EXPECT_EQ(list_->playingItemIndex(), 3);  // looking ahead does not move
    EXPECT_EQ(list_->next(), episodes[2]);
    EXPECT_EQ(list_->playingItemIndex(), 2);
    list_->setPlayingItemIndex(0);
    // Index 0 is the end of a backwards list: `next()` returns null and leaves the index alone.
    EXPECT_EQ(list_->next(), nullptr);
    EXPECT_EQ(list_->playingItemIndex(), 0);
    // The three calls come from the two `setPlayingItemIndex()` calls and the one `next()` that
    // moved. Set-up, looking ahead and the `next()` at the end tell nothing.
    EXPECT_EQ(recorder_->count("changed"), 3u);
    EXPECT_TRUE(server_->requestLog().entriesOfType("get_video_list").empty());  // series choices ask nothing
}

// For kind 2 it takes "y" to play forwards. Kinds 3 and 10 count as finished even with "n", so
// `finished` does not turn them round.
TEST_F(PlayListTest, AFinishedTVPlayAndOtherKindsPlayForwards) {
    const std::pair<int, const char*> cases[] = {{2, "y"}, {3, "n"}, {10, "n"}};
    for (const auto& [kind, finished] : cases) {
        SCOPED_TRACE(kind);
        list_ = platform::make<WatchedPlayList>();
        auto start = video({{"flvid", "s"}, {"finished", finished}});
        list_->initPlayListManagerWithStartVideo(start, 0, PlayListManager::Videos{videoWithId("a")}, 0, kind);
        EXPECT_TRUE(list_->isUpdateFinished());
        EXPECT_EQ(list_->next(), start);  // from "a" at 0 to the start video at 1
        EXPECT_EQ(list_->next(), nullptr);
    }
}

// A single list holds the videos related to the playing one, not the playing one itself. Choosing
// an item therefore makes that item the start video and asks for its own related list.
TEST_F(PlayListTest, NextInASingleListMakesTheRelatedVideoTheStartVideoAndReloads) {
    PlayListManager::Videos related{videoWithId("100200"), videoWithId("100201")};
    list_->initPlayListManagerWithStartVideo(videoWithId("100199"), 5, related, 2, 0);
    // The index 5 passed in becomes -1, the place outside the list, where `playingVideo()` gives
    // the start video.
    EXPECT_EQ(list_->playingItemIndex(), -1);
    EXPECT_EQ(list_->playingVideo()->flvid(), "100199");

    EXPECT_EQ(list_->next(), related[0]);
    EXPECT_EQ(list_->startVideo(), related[0]);
    // Moving from -1 to 0 chose `related[0]`; once it is the start video the index goes back to
    // -1.
    EXPECT_EQ(list_->playingItemIndex(), -1);
    // The main loop has not run since `next()`, so the reload's own calls cannot be here yet.
    EXPECT_EQ(recorder_->calls, std::vector<std::string>{"changed"});
    ASSERT_TRUE(waitForOutcomes(1));
    auto log = server_->requestLog().entriesOfType("get_related_videos");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].query.get("vid").stringValue(), "100200");

    auto ids = idsOf(list_->playList());
    ASSERT_FALSE(ids.empty());
    // The reload is a first page: at most 30 items, or the whole total if that is smaller.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(std::min(30, list_->totalcount())));
    // The video now playing is not among its own related videos.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "100200"), 0);
    EXPECT_NE(ids, idsOf(related));
}

TEST_F(PlayListTest, ASingleListChoosingNoItemKeepsItsStartVideoAndAsksNothing) {
    auto start = videoWithId("100199");
    list_->initPlayListManagerWithStartVideo(start, 0, PlayListManager::Videos{videoWithId("100200")}, 1, 1);
    // The list has one item, at index 0, so these are just before it, just past it and far past
    // it. None names a video, yet each call still tells the delegate of a change.
    for (int index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        list_->setPlayingItemIndex(index);
        EXPECT_EQ(list_->startVideo(), start);
    }
    EXPECT_EQ(recorder_->count("changed"), 3u);
    // Without this wait the empty log would prove little, as a request might still be on its way.
    settle();
    EXPECT_TRUE(server_->requestLog().entriesOfType("get_related_videos").empty());
}

TEST_F(PlayListTest, TheFirstSeriesPageReplacesTheListAndFindsTheStartEpisode) {
    auto start = video({{"flvid", "100203"}, {"opera_id", kUpdatingTVPlay}, {"finished", "y"}});
    // These three values are set on the start video alone. Finding them later on the page's own
    // object shows that they were carried over.
    start->setTextid(std::string("start-text"));
    start->setCid(std::string("35"));
    start->setM_download(std::string("y"));
    list_->initPlayListManagerWithStartVideo(start, 0, std::nullopt, 0, 2);
    // This holds only until the page arrives, whose answer overrides the "y" the start video came
    // with.
    ASSERT_TRUE(list_->isUpdateFinished());
    list_->refresh();
    ASSERT_TRUE(waitForOutcomes(1));

    ASSERT_EQ(list_->playList().size(), 17u);
    EXPECT_EQ(list_->playList().front()->flvid(), "100215");  // the newest episode first
    // The page runs from 100215 down to 100199, so 100203 is at 215 - 203 = 12.
    const int position = 100215 - 100203;
    EXPECT_EQ(list_->playingItemIndex(), position);
    const auto& found = list_->playList()[position];
    EXPECT_EQ(found->flvid(), "100203");
    // The page's object takes the start video's place in the list; holding on to the old pointer
    // would not find it there.
    EXPECT_NE(found, start);
    EXPECT_EQ(found->textid(), "start-text");
    EXPECT_EQ(found->cid(), "35");
    EXPECT_EQ(found->m_download(), "y");
    EXPECT_FALSE(list_->isUpdateFinished());  // the answer says the play is still being updated
    // Each episode before it moved the index to -1 on the way, then it named its own place.
    std::vector<std::string> expected(position + 1, "changed");
    expected.insert(expected.end(), {"success", "allFetched"});
    EXPECT_EQ(recorder_->calls, expected);
    // Still being updated, the list runs backwards: the next episode is the newer one.
    EXPECT_EQ(list_->next()->flvid(), "100204");
}

// A start video the page does not contain is not added to it: the list keeps the 17 episodes, and
// the video plays on at index -1.
TEST_F(PlayListTest, AStartVideoMissingFromTheFirstPagePlaysOutsideTheList) {
    auto start = video({{"flvid", "999999"}, {"opera_id", kUpdatingTVPlay}});
    list_->initPlayListManagerWithStartVideo(start, 0, std::nullopt, 0, 2);
    list_->refresh();
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(list_->playList().size(), 17u);
    EXPECT_EQ(list_->playingItemIndex(), -1);
    EXPECT_EQ(list_->playingVideo(), start);
}

// Two missing ids must not count as equal, or the first item of this page would be taken for the
// start video and the index would be 0.
TEST_F(PlayListTest, AStartVideoWithoutAnIdIsNoEpisodeWithoutAnId) {
    auto start = video({{"title", "没有编号的视频"}});
    list_->initPlayListManagerWithStartVideo(start, 0, std::nullopt, 0, 3);
    const platform::Array page{platform::Dictionary{{"title", "也没有编号"}},
                               platform::Dictionary{{"flvid", "100300"}}};
    // The answer is handed straight to the list, so this test needs no request and no waiting.
    list_->protocolFinishWithResult({{"data", page}, {"num", 2}}, {{"type", "refresh"}});
    EXPECT_EQ(list_->playingItemIndex(), -1);
    EXPECT_EQ(list_->playingVideo(), start);
}

// Cancelling is silent: neither a result nor an error is delivered, so the delegate hears no
// failure.
TEST_F(PlayListTest, CancellingTheRequestsDropsThePageOnItsWay) {
    list_->initPlayListManagerWithStartVideo(videoWithId("100199"), 0, std::nullopt, 0, 6);
    list_->refresh();
    list_->cancelAllRequest();
    settle();
    EXPECT_TRUE(list_->outcomes.empty());
    EXPECT_TRUE(recorder_->calls.empty());
    EXPECT_TRUE(list_->playList().empty());
}

TEST_F(PlayListTest, RecordingsAndUnknownKindsNeverAskNorTell) {
    // One list is set up again for each kind, and the single wait below covers the requests of all
    // five.
    for (int kind : {5, 4, 8, 11, -2}) {
        SCOPED_TRACE(kind);
        list_->initPlayListManagerWithStartVideo(videoWithId("100199"), 0, std::nullopt, 0, kind);
        list_->refresh();
        list_->requestMore();
    }
    settle();
    EXPECT_EQ(server_->requestLog().size(), 0u);
    EXPECT_TRUE(recorder_->calls.empty());
}

TEST_F(PlayListTest, AnOfflineListAnswersAtOnceWithoutARequest) {
    list_->initPlayListManagerWithStartVideo(videoWithId("100199"), 1,
                                             PlayListManager::Videos{videoWithId("a"), videoWithId("b")}, 2, -1);
    // Unlike a single list or a TV play, an offline list keeps the index passed in.
    EXPECT_EQ(list_->playingItemIndex(), 1);
    list_->refresh();
    list_->requestMore();
    // The refresh and the request for more leave just these two calls between them, and both are
    // made before the main loop runs.
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"success", "allFetched"}));
    list_->setStartVideo(videoWithId("c"));
    EXPECT_EQ(list_->playingItemIndex(), 1);  // an offline list keeps its index
    settle();
    EXPECT_EQ(server_->requestLog().size(), 0u);
}

// The second page asks from 30 while the show has 14 episodes, so it comes back empty. An empty
// page leaves the 14 items in place and adds the "pageFinal" call.
TEST_F(PlayListTest, AnEmptyPageWhileTheServerStillCountsItemsIsTheFinalPage) {
    list_->initPlayListManagerWithStartVideo(video({{"flvid", "100312"}, {"opera_id", kVarietyShow}}), 0, std::nullopt,
                                             0, 3);
    list_->refresh();
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_EQ(list_->totalcount(), 14);
    // Drops the first page's calls, so the sequence below belongs to the empty page alone.
    recorder_->calls.clear();
    list_->requestMore();
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(server_->requestLog().entriesOfType("get_video_list")[1].params.get("start").stringValue(), "30");
    EXPECT_EQ(list_->playList().size(), 14u);
    // The start episode is still the first one: the index check names it again.
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"changed", "success", "pageFinal", "allFetched"}));
}

// The total of 2 from set-up is replaced by 0, but the two items stay and the page number does not
// move on. "noContent" does not stand in for the success: it comes just before it.
TEST_F(PlayListTest, ARefreshWithNoTotalKeepsTheListAndTellsInOrder) {
    PlayListManager::Videos kept{videoWithId("100200"), videoWithId("100201")};
    list_->initPlayListManagerWithStartVideo(videoWithId("unknown-video"), 0, kept, 2, 0);
    list_->refresh();
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(list_->totalcount(), 0);
    EXPECT_EQ(idsOf(list_->playList()), idsOf(kept));
    EXPECT_EQ(list_->page(), 0);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"noContent", "success", "allFetched"}));
}

TEST_F(PlayListTest, AFailedPageShowsItsToastAndKeepsTheList) {
    // One second is shorter than the 1.5 s delay below, so the first case times out. A timeout has
    // its own toast, while an HTML page and a dropped connection share the other.
    platform::Config::shared().set("timeouts.api", 1);
    const std::pair<Fault, const char*> cases[] = {
        {Fault::delay(1.5), "加载失败，请重试"},
        {Fault::of(Fault::Kind::HtmlPage), "网络连接失败，请检查网络"},
        {Fault::of(Fault::Kind::DropConnection), "网络连接失败，请检查网络"},
    };
    for (const auto& [fault, toast] : cases) {
        SCOPED_TRACE(toast);
        toasts_.clear();
        list_ = platform::make<WatchedPlayList>();
        // The fixture gave its delegate to the list it made, so each new list needs it again.
        list_->setDelegate(recorder_);
        recorder_->calls.clear();
        server_->faults().setForType("get_video_list", fault);
        auto start = video({{"flvid", "s"}, {"opera_id", kVarietyShow}});
        list_->initPlayListManagerWithStartVideo(start, 0, PlayListManager::Videos{videoWithId("a")}, 9, 3);
        list_->refresh();
        ASSERT_TRUE(waitForOutcomes(1, 8));
        EXPECT_EQ(toasts_, std::vector<std::string>{toast});
        EXPECT_EQ(recorder_->calls, std::vector<std::string>{"failed"});
        // The start video "s" was put behind "a" at set-up. Neither the items nor the total of 9
        // change when a page fails.
        EXPECT_EQ(idsOf(list_->playList()), (std::vector<std::string>{"a", "s"}));
        EXPECT_EQ(list_->totalcount(), 9);
    }
    // The slow answer the client gave up on is logged when the server sends it; it must
    // not land in the log of a later test.
    EXPECT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return server_->requestLog().entriesOfType("get_video_list").size() >= 3; }, kRealTimeFailSafe));
}

TEST_F(PlayListTest, APageOfTheListSetUpBeforeNeverLandsInTheNewOne) {
    Fault slow = Fault::delay(0.3);
    server_->faults().setForType("get_video_list", slow);
    list_->initPlayListManagerWithStartVideo(video({{"flvid", "100312"}, {"opera_id", kVarietyShow}}), 0, std::nullopt,
                                             0, 3);
    // The page has to be on its way when the list is set up anew, so the test waits until the
    // server has taken up the delay before going on.
    list_->refresh();
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return server_->faults().takenCount() > 0; }, kRealTimeFailSafe));
    auto next = videoWithId("100199");
    list_->initPlayListManagerWithStartVideo(next, 0, PlayListManager::Videos{videoWithId("100200")}, 1, 0);
    // Longer than the 0.3 s delay, so the old page would have had time to arrive.
    settle(0.8);
    EXPECT_TRUE(list_->outcomes.empty());
    EXPECT_EQ(idsOf(list_->playList()), std::vector<std::string>{"100200"});
    EXPECT_EQ(list_->startVideo(), next);
    // Setting the list up again tells nothing either, so a single call here would come from the
    // old page.
    EXPECT_TRUE(recorder_->calls.empty());
}

TEST_F(PlayListTest, AMorePageOfThePreviousVideoNeverLandsInTheNextOnesList) {
    // Only the first related page is slow, so it is answered after the next video's list.
    server_->faults().setForPath("/u66/relate_m.phtml", Fault::delay(0.5).times(1));
    PlayListManager::Videos related{videoWithId("100200"), videoWithId("100201")};
    // Index -1 makes the first related video, 100200, the next one to play.
    list_->initPlayListManagerWithStartVideo(videoWithId("100199"), -1, related, 40, 0);
    list_->requestMore();  // the related list of 100199 goes on, slowly
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return server_->faults().takenCount() > 0; }, kRealTimeFailSafe));

    list_->next();  // 100200 plays: its related list replaces the list
    // The one outcome is the new video's list; the slow page is still held back at this point.
    ASSERT_TRUE(waitForOutcomes(1));
    auto ids = idsOf(list_->playList());
    // The slow page reaches the server's log once it is answered.
    for (int tenths = 0; tenths < 50 && server_->requestLog().entriesOfType("get_related_videos").size() < 2; ++tenths)
        settle(0.1);
    // The log entry is made at the server, so the loop runs a little longer to give the answer
    // time to reach the list. The count of outcomes must stay at one.
    settle(0.1);
    EXPECT_EQ(list_->outcomes.size(), 1u);
    EXPECT_EQ(idsOf(list_->playList()), ids);
}

TEST_F(PlayListTest, SettingAStartVideoAndClearing) {
    auto first = videoWithId("a");
    list_->initPlayListManagerWithStartVideo(first, 3, std::nullopt, 0, 6);
    EXPECT_EQ(list_->playingItemIndex(), 3);    // favourites keep the caller's index
    EXPECT_EQ(list_->playingVideo(), nullptr);  // outside the (empty) list

    list_->setStartVideo(first);
    EXPECT_EQ(list_->playingItemIndex(), 3);  // the same video changes nothing
    list_->setStartVideo(videoWithId("b"));
    // In a favourites list another start video moves the index to -1, where `playingVideo()`
    // returns it; at 3, in an empty list, it returned null.
    EXPECT_EQ(list_->playingItemIndex(), -1);
    EXPECT_EQ(list_->playingVideo()->flvid(), "b");

    // For an album the start video becomes an item of the list. The list was empty, so it lands at
    // position 0.
    list_->setVideoType(10);
    auto episode = videoWithId("c");
    list_->setStartVideo(episode);
    EXPECT_EQ(list_->playingItemIndex(), 0);
    EXPECT_EQ(list_->playList().back(), episode);

    // The second argument changes the list's kind along with the video, here from album back to
    // favourites.
    list_->setStartVideo(videoWithId("d"), 6);  // a favourites list plays it outside the list
    EXPECT_TRUE(list_->isFav());
    EXPECT_EQ(list_->playingItemIndex(), -1);
    EXPECT_EQ(list_->playingVideo()->flvid(), "d");

    list_->clear();
    EXPECT_EQ(list_->playingItemIndex(), -1);
    EXPECT_EQ(list_->startVideo(), nullptr);
    EXPECT_TRUE(list_->playList().empty());
    // Replacing the start video and clearing tell the delegate nothing, though the index moved
    // several times.
    EXPECT_TRUE(recorder_->calls.empty());
}

}  // namespace
}  // namespace tavo::testing
