// The topic detail data manager against the stand-in server, with a table that records
// what it is asked to redraw.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/kit/VQStatusView.h"
#include "app/records/VQTopicVideo.h"
#include "app/records/VQUploadVideo.h"
#include "app/services/ProtocolTools.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/topics/VQTopicDetailInfoDataManager.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/Json.h"
#include "server/Site.h"
#include "server/api/Envelope.h"
#include "tests/app/services/ApiRecorder.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Manager = VQTopicDetailInfoDataManager;

constexpr const char* kCollectTopic = "401";  // 12 videos
constexpr const char* kDiscussionTopic = "402";
constexpr const char* kPostedTopic = "406";  // a discussion topic only the posting test writes to

// The getters return public fields, so a test can change the tab or the kind between a request and
// its answer. Redraw calls are kept by name in the order they came, which lets a test check a
// sequence as well as a single call.
class RecordingTable : public TopicDetailInfoTable {
public:
    int topicVideoType() const override { return type; }
    int videoTableViewTabType() const override { return tab; }
    std::shared_ptr<VQStatusView> statusVFullScreen() const override { return status; }
    void initHeaderView() override { calls.push_back("initHeaderView"); }
    void viewWillAppear() override { calls.push_back("viewWillAppear"); }
    void refreshData() override { calls.push_back("refreshData"); }
    void refreshLocalData() override { calls.push_back("refreshLocalData"); }
    void refreshPlayer() override { calls.push_back("refreshPlayer"); }
    // Counted apart from the named calls because answered() waits on this number. A test may
    // therefore clear `calls` at any point without upsetting a wait.
    void cancelTableViewRefreshLoading() override { ++answers; }
    void refreshHeaderData() override { calls.push_back("refreshHeaderData"); }
    void removeFooterViewWhenFinishedLoading() override { calls.push_back("removeFooter"); }
    void setTableViewHeaderOfUserListOrPointViewShowWithText(const std::string& text) override { headerText = text; }

    bool called(const std::string& name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }

    int type = Manager::kCollectTopic;
    int tab = Manager::kSortNew;
    std::shared_ptr<VQStatusView> status = VQStatusView::statusViewWithFrame({0, 0, 320, 480});
    std::vector<std::string> calls;
    int answers = 0;  // every answer ends the refresh indicators first
    std::string headerText;
};

// Drives one manager bound to the recording table. A test calls the manager, runs the main loop
// with answered() until the table has been told of the answer, then looks at the manager's
// section, the table's record, the toasts and the server's request log. The fixture starts on the
// collect topic with the "new" tab, and tests that need something else change the table and the
// topic item themselves.
class TopicDetailDataManagerTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        // The sink holds `this`, so TearDown has to take it out again; a toast raised later would
        // otherwise be written into a destroyed fixture.
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
        table = std::make_shared<RecordingTable>();
        manager = platform::make<Manager>();
        manager->bindTopicDetailInfoTableView(table);
        manager->setTopicItem(topic(kCollectTopic, "1"));
        manager->initProtocols();
    }
    void TearDown() override {
        // The manager is detached from its delegates while the server fixture is still up, before
        // the base class takes that down.
        manager->clearDelegates();
        ToastPresenter::setSink(nullptr);
        StandInServerTest::TearDown();
    }

    // The full record, as the topic list gives it.
    std::shared_ptr<VQTopicItem> topic(const std::string& id, const std::string& type) {
        for (const Value& entry : server_->site().catalogue().topics())
            if (entry["topic_id"].text() == id) return VQTopicItem::topicItemExpWithDictionary(entry);
        // Reached only when the catalogue has no such id. This is the one place `type` is used,
        // since a catalogue entry is handed over whole.
        return VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", id}, {"topic_type", type}});
    }
    // Runs until `count` more answers reached the manager.
    bool answered(int count = 1) {
        // The target is relative to the count at the time of the call: with 2 answers already in,
        // answered() waits for the third. An answer that came before the call does not satisfy it,
        // and a wait that runs out gives false, which is why callers assert on it.
        const int target = table->answers + count;
        return platform::RunLoop::main().runUntil([&] { return table->answers >= target; }, kRealTimeFailSafe);
    }
    // Lets every answer on its way arrive, for checks that expect none more.
    void settle() { settleTransfers(); }
    std::vector<std::string> flvids() {
        std::vector<std::string> ids;
        // Reads the section of the tab the table shows at this moment, so the same call gives
        // another list after `table->tab` changes. A video without an id still takes a place,
        // which keeps the size equal to the number of videos.
        for (const auto& video : manager->currentSectionInfo()->videos) ids.push_back(video->flvid().value_or(""));
        return ids;
    }
    // One answer of the stand-in to a request of the app's own client.
    template <typename Ask>
    Dictionary ask(Ask request) {
        // Goes to the server without the manager, so it can confirm what the server holds rather
        // than what the manager believes. The request still lands in the server's log, and tests
        // that count entries have to include it.
        return firstAnswer(request, "check");
    }
    // Asks for up to 30 videos, enough for all twelve of the topic. A video that is not in the
    // list gives -1, so it cannot be mistaken for one with no votes.
    std::int64_t votesOf(const std::string& flvid) {
        Dictionary answer = ask([](ProtocolTools& client, const Dictionary& info) {
            client.getTopicVideolistWithStart("0", "30", kCollectTopic, "new", info, 1);
        });
        for (const Value& video : answer.get("data").array())
            if (video["flvid"].text() == flvid) return video["votes"].integerValue();
        return -1;
    }
    // The `ids` parameter of each status request, as the raw JSON text that was sent, in the order
    // of the log. Callers parse it when they need the single entries.
    std::vector<std::string> statusBatches() {
        std::vector<std::string> batches;
        for (const auto& entry : server_->requestLog().entriesOfType("get_topic_videos_status"))
            batches.push_back(entry.params.get("ids").stringValue());
        return batches;
    }

    std::shared_ptr<RecordingTable> table;
    std::shared_ptr<Manager> manager;
    std::vector<std::string> toasts;
};

TEST_F(TopicDetailDataManagerTest, EachSortTabPagesOnItsOwnAndKeepsItsListWhileAnotherIsShown) {
    // In spite of its name, pageNumber is the size of a page: it goes out as "num", checked at the
    // end of the test. Each tab has a section of its own, so the hot tab needs the same setting
    // again further down.
    manager->currentSectionInfo()->pageNumber = 5;
    manager->getTopicVideosWithFirstPage();
    ASSERT_TRUE(answered());
    manager->getTopicVideosWithNextPage();
    ASSERT_TRUE(answered());
    const auto latest = flvids();
    ASSERT_EQ(latest.size(), 10u);
    EXPECT_EQ(manager->topicDataRequestStatus(), Manager::kStatusShown);
    EXPECT_TRUE(table->called("refreshPlayer"));

    table->tab = Manager::kSortHot;
    manager->cancelAllOperations();
    // The flag goes back to "nothing to show" for a tab that has loaded nothing yet. The list of
    // the "new" tab has to survive both this and the cancelling, which is checked after switching
    // back.
    manager->setHasNoDataToShowFlag(true);
    manager->currentSectionInfo()->pageNumber = 5;
    manager->getTopicVideosWithFirstPage();
    ASSERT_TRUE(answered());
    const auto hot = flvids();
    ASSERT_EQ(hot.size(), 5u);
    EXPECT_NE(hot.front(), latest.front());  // the hot tab has its own order

    table->tab = Manager::kSortNew;
    EXPECT_EQ(flvids(), latest);
    // pageIndex counts the pages already loaded, and the next request starts at pageIndex times
    // the page size: 2 * 5 = 10.
    EXPECT_EQ(manager->currentSectionInfo()->pageIndex, 2);
    manager->getTopicVideosWithNextPage();  // page 3: the last two of twelve
    ASSERT_TRUE(answered());
    EXPECT_EQ(flvids().size(), 12u);
    // A short page does not mark the end. Page 3 brought two videos out of five and the flag stays
    // down; it takes the page starting at 15, which brings none, to raise it.
    EXPECT_FALSE(manager->currentSectionInfo()->hasNoNextPageData);

    table->calls.clear();
    manager->getTopicVideosWithNextPage();  // page 4: nothing more
    ASSERT_TRUE(answered());
    EXPECT_TRUE(manager->currentSectionInfo()->hasNoNextPageData);
    EXPECT_EQ(flvids().size(), 12u);
    EXPECT_EQ(manager->topicDataRequestStatus(), Manager::kStatusShown);
    EXPECT_TRUE(table->called("removeFooter"));
    EXPECT_EQ(toasts.back(), "没有更多数据");

    auto pages = server_->requestLog().entriesOfType("get_topic_videolist");
    ASSERT_EQ(pages.size(), 5u);
    // The hot request in the middle starts at 0 and the next "new" one goes on at 10, so neither
    // tab moves the other's position.
    const char* expected[][2] = {{"0", "new"}, {"5", "new"}, {"0", "hot"}, {"10", "new"}, {"15", "new"}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].params.get("start").stringValue(), expected[i][0]) << i;
        EXPECT_EQ(pages[i].params.get("sort").stringValue(), expected[i][1]) << i;
        EXPECT_EQ(pages[i].params.get("num").stringValue(), "5") << i;
    }
}

TEST_F(TopicDetailDataManagerTest, AnAnswerForATabNoLongerShownChangesNothing) {
    manager->getTopicVideosWithFirstPage();  // "new"
    // The tab changes before the main loop runs, so the answer to the "new" request finds the
    // table on "hot". It still counts for answered(), because the refresh indicators are ended
    // before the answer is dropped.
    table->tab = Manager::kSortHot;
    ASSERT_TRUE(answered());
    EXPECT_TRUE(manager->currentSectionInfo()->videos.empty());
    table->tab = Manager::kSortNew;
    // Both tabs are checked: the late videos must not land in the tab now shown, nor be put
    // quietly into the one they were asked for.
    EXPECT_TRUE(manager->currentSectionInfo()->videos.empty());
    EXPECT_EQ(manager->topicDataRequestStatus(), Manager::kStatusLoading);
    EXPECT_FALSE(table->called("refreshLocalData"));
}

TEST_F(TopicDetailDataManagerTest, AFailedLaterPageIsAskedForAgainNotSkipped) {
    manager->currentSectionInfo()->pageNumber = 5;
    manager->getTopicVideosWithFirstPage();
    ASSERT_TRUE(answered());
    // Replaces one answer with an HTML page, which does not parse as a list of videos. The limit
    // of one lets the repeated request below succeed.
    server_->faults().setForType("get_topic_videolist", server::Fault::htmlPage(200).times(1));
    manager->getTopicVideosWithNextPage();
    ASSERT_TRUE(answered());
    EXPECT_EQ(manager->topicDataRequestStatus(), Manager::kStatusFailed);
    EXPECT_EQ(flvids().size(), 5u);

    manager->getTopicVideosWithNextPage();
    ASSERT_TRUE(answered());
    EXPECT_EQ(flvids().size(), 10u);
    auto pages = server_->requestLog().entriesOfType("get_topic_videolist");
    ASSERT_EQ(pages.size(), 3u);
    // The three requests start at 0, 5 and 5. If the failed page had moved the position on, the
    // third would start at 10 and the videos of the second page would never be loaded.
    EXPECT_EQ(pages[2].params.get("start").stringValue(), "5");
}

TEST_F(TopicDetailDataManagerTest, AFirstPageTimeOutKeepsTheVideosAlreadyShown) {
    manager->getTopicVideosWithFirstPage();
    ASSERT_TRUE(answered());
    const auto shown = flvids();
    table->calls.clear();
    // The failure is handed straight to the parser, so no request or waiting is involved. The tab
    // in the second argument has to be the one shown, or the result would be dropped as belonging
    // to another tab; the last argument says that the request did not succeed.
    manager->parseTopicVideosWithResult(Value(Dictionary{{"NetworkResultType", 5}}),
                                        Dictionary{{"tableViewTabType", Manager::kSortNew}}, false);
    EXPECT_EQ(flvids(), shown);
    EXPECT_EQ(manager->topicDataRequestStatus(), Manager::kStatusFailed);
    EXPECT_EQ(toasts.back(), "加载失败，请重试");
    EXPECT_FALSE(table->called("refreshLocalData"));
}

TEST_F(TopicDetailDataManagerTest, ATopicKnownOnlyByIdAndKindIsCompletedFromTheServerFirst) {
    manager->setTopicItem(VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", kCollectTopic}, {"topic_type", "1"}}));
    manager->getTopicVideosWithFirstPage();  // sent before the details: shows nothing yet
    ASSERT_TRUE(answered());
    // The site has twelve videos for this topic, yet the status is "empty" while the item lacks
    // its details.
    EXPECT_EQ(manager->topicDataRequestStatus(), Manager::kStatusEmpty);
    EXPECT_TRUE(manager->currentSectionInfo()->videos.empty());

    manager->getTopicDetailWithItem();
    ASSERT_TRUE(answered());
    const auto& item = manager->topicItem();
    EXPECT_EQ(item->title(), topic(kCollectTopic, "1")->title());
    EXPECT_TRUE(item->img());
    EXPECT_TRUE(item->Description());
    EXPECT_EQ(item->topic_type(), "1");
    // The video answer above may have recorded calls of its own, so only the last three are
    // compared. Their order counts as much as their presence.
    const std::vector<std::string> redraws(table->calls.end() - 3, table->calls.end());
    EXPECT_EQ(redraws, (std::vector<std::string>{"initHeaderView", "viewWillAppear", "refreshData"}));
    EXPECT_FALSE(table->status->loadingView());

    // Emptied so that the detail request already made does not count against the check below.
    server_->requestLog().clear();
    manager->getTopicDetailWithItem();  // complete now: nothing is sent
    settle();
    EXPECT_TRUE(server_->requestLog().entriesOfType("get_topic_detail").empty());
}

TEST_F(TopicDetailDataManagerTest, DetailValuesAreNormalisedLikeEveryRecordField) {
    // The parser is called directly in this test, so topic "9" need not exist on the server. Its
    // id is missing from the answer and has to stay as it was.
    manager->setTopicItem(VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", "9"}, {"topic_type", "2"}}));
    // One field for each shape a value can arrive in: the numbers 77 and 12 become the texts "77"
    // and "12", while null, an object and an array leave their fields unset.
    auto answer = platform::json::parse(R"({"data": {"title": 77, "img": null, "img_land": {"a": 1},
        "description": "", "introduce": "介绍", "luckey_url": ["http://x"], "cooperate": 12, "web_url": "http://w"}})");
    manager->parseTopicDetailWithResult(*answer, {}, true);
    const auto& item = manager->topicItem();
    EXPECT_EQ(item->title(), "77");
    EXPECT_FALSE(item->img());
    EXPECT_FALSE(item->img_land());
    EXPECT_EQ(item->Description(), "介绍");
    EXPECT_FALSE(item->luckey_url());
    EXPECT_EQ(item->cooperate(), "12");
    EXPECT_EQ(item->Web_url(), "http://w");
    EXPECT_EQ(item->topic_id(), "9");
}

TEST_F(TopicDetailDataManagerTest, AFailedDetailRequestShowsTheStatusViewsFace) {
    const struct {
        Value failure;
        bool noContent;
    } cases[] = {{Value(Dictionary{{"NetworkResultType", 5}}), true},
                 {Value(Dictionary{{"NetworkResultType", 2}}), false},
                 {Value(), false}};
    for (const auto& c : cases) {
        // A new view for each case. The first case puts a no-content view up, and on a shared
        // status view the later cases could find it still there.
        table->status = VQStatusView::statusViewWithFrame({0, 0, 320, 480});
        manager->parseTopicDetailWithResult(c.failure, {}, false);
        EXPECT_EQ(table->status->noContentView() != nullptr, c.noContent);
    }
}

TEST_F(TopicDetailDataManagerTest, AVoteIsCountedByTheServer) {
    Dictionary first = ask([](ProtocolTools& client, const Dictionary& info) {
        client.getTopicVideolistWithStart("0", "1", kCollectTopic, "new", info, 1);
    });
    const std::string voteId = first.get("data").at(0)["vote_vid"].text();
    // votesOf() compares with `flvid`, so this works because the `vote_vid` of the listed video
    // names a video of the same list. If it did not, both counts would be -1 and the check for one
    // more vote would fail.
    const std::int64_t before = votesOf(voteId);

    manager->voteTopicVideoWithVoteid(voteId);
    ASSERT_TRUE(answered());
    EXPECT_EQ(votesOf(voteId), before + 1);
    auto votes = server_->requestLog().entriesOfType("add_vote");
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].params.get("userhex").stringValue(), "userhex");  // nobody signed in

    setReachability(0);
    manager->voteTopicVideoWithVoteid(voteId);
    EXPECT_EQ(server_->requestLog().entriesOfType("add_vote").size(), 1u);
    // One toast in all: the vote that went through showed none, and the one tried without a
    // network showed its own. The unchanged count above proves that the second vote never left.
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(TopicDetailDataManagerTest, AnAgreementIsCountedByTheServer) {
    // The kind the table reports and the kind of the topic item are changed together, as SetUp
    // left both on a collect topic.
    table->type = Manager::kDiscussionTopic;
    manager->setTopicItem(topic(kDiscussionTopic, "2"));
    manager->getTopicHeaderData();
    // Checked before the main loop runs, so the loading text has to be set by the call itself and
    // not by the answer.
    EXPECT_EQ(table->headerText, "数据加载中...");
    ASSERT_TRUE(answered());
    ASSERT_FALSE(manager->pointArray().empty());
    EXPECT_TRUE(table->called("refreshHeaderData"));
    const auto point = manager->pointArray().front();
    const std::int64_t before = platform::integerValueOfText(point->point_num().value_or("0"));

    manager->agreeTopicPointWithPointidOfTopicID(point->point_id(), kDiscussionTopic, point->point_users());
    ASSERT_TRUE(answered());
    Dictionary points = ask([](ProtocolTools& client, const Dictionary& info) {
        client.getTopicPointListWithStart(0, 50, kDiscussionTopic, info);
    });
    auto again = VQTopicPoint::pointsWithArray(points.get("data")).value();
    ASSERT_FALSE(again.empty());
    // The point has to be in front again, or the counts before and after would belong to two
    // different points.
    EXPECT_EQ(again.front()->point_id(), point->point_id());
    EXPECT_EQ(platform::integerValueOfText(again.front()->point_num().value_or("0")), before + 1);
    auto sent = server_->requestLog().entriesOfType("agree_point");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params.get("users").stringValue(), *point->point_users());

    table->calls.clear();
    manager->getTopicHeaderData();  // already loaded: redrawn, not asked again
    EXPECT_TRUE(table->called("refreshHeaderData"));
    // One of the two entries is the manager's first load and the other is the direct question
    // above. The second header call therefore added none.
    EXPECT_EQ(server_->requestLog().entriesOfType("get_topic_points").size(), 2u);
}

TEST_F(TopicDetailDataManagerTest, ACollectTopicsHeaderShowsItsParticipantsOrWhyNot) {
    manager->getTopicHeaderData();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(manager->userlistArray().empty());
    EXPECT_LE(manager->userlistArray().size(), 15u);
    EXPECT_TRUE(manager->userlistArray().front()->nickname());

    // A second manager, because the first already holds its participants and this part needs one
    // that has loaded nothing. Both report to the same table, so answered() works for either.
    auto fresh = platform::make<Manager>();
    fresh->bindTopicDetailInfoTableView(table);
    fresh->setTopicItem(topic(kCollectTopic, "1"));
    server_->faults().setForType("get_topic_actors", server::Fault::htmlPage(200));
    fresh->getTopicHeaderData();
    ASSERT_TRUE(answered());
    EXPECT_EQ(table->headerText, "用户加载失败，下拉刷新重试");
    // A successful answer without a list means nobody has taken part, which gets a text of its own
    // instead of the one for a failed load.
    fresh->parseTopicActorsWithResult(Value(Dictionary{{"data", Value::null()}}), {}, true);
    EXPECT_EQ(table->headerText, "当前暂无用户参与，赶快拍一段吧~");
    // TearDown detaches only `manager`, so this one has to be detached here.
    fresh->clearDelegates();
}

TEST_F(TopicDetailDataManagerTest, AUserPostsOnePointPerDiscussionTopicWhenSignedIn) {
    auto post = [&](const std::string& title) {
        Dictionary answer = ask([&](ProtocolTools& client, const Dictionary& info) {
            client.addTopicPointWithTopicid(kPostedTopic, title, info, 1);
        });
        return answer.get("error")["code"].integerValue();
    };
    // The same title is accepted further down once somebody is signed in, so the refusal here
    // comes from the missing sign-in and not from the text.
    EXPECT_EQ(post("我来说两句"), server::envelope::kNotSignedIn);

    // The hex has to be the one the site keeps for this account; a made-up value would not match
    // it.
    StorageTools::saveValueWithKey("user_hex",
                                   server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
    StorageTools::saveValueWithKey("userid", server::StandInServer::demoAccount());
    EXPECT_EQ(post("一二三四五六七八九十一"), server::envelope::kBadParameter);  // 11 characters
    EXPECT_EQ(post(""), server::envelope::kBadParameter);
    EXPECT_EQ(post("我来说两句"), 0);
    // The refused titles before did not use up the user's one point, while the accepted one did,
    // so a different title is now turned down as well.
    EXPECT_EQ(post("再说一句"), -1);  // one point per user and topic

    manager->setTopicItem(topic(kPostedTopic, "2"));
    table->type = Manager::kDiscussionTopic;
    manager->getTopicHeaderData();
    ASSERT_TRUE(answered());
    ASSERT_FALSE(manager->pointArray().empty());
    EXPECT_EQ(manager->pointArray().front()->point_title(), "我来说两句");
    // A new point starts without agreements; posting it does not count as agreeing.
    EXPECT_EQ(manager->pointArray().front()->point_num(), "0");
}

// The user's own topic videos, each already on the site with a video id.
class ReviewCheckTest : public TopicDetailDataManagerTest {
protected:
    void SetUp() override {
        TopicDetailDataManagerTest::SetUp();
        StorageTools::saveValueWithKey("user_hex", "hex-alice");
        StorageTools::saveValueWithKey("userid", "alice");
    }
    void addLocalVideos(int count, int uploadStatus = 1) {
        for (int i = 0; i < count; ++i) {
            auto upload = platform::make<VQUploadVideo>();
            upload->setV_md5("md5-" + std::to_string(i));
            upload->setVid("own-" + std::to_string(i));
            // The store keeps an upload's status with 1000 added: 1 is read back as 1001 and 4 as
            // 1004. The site's own states, such as 10 or 31, are stored as they come, so the two
            // ranges do not mix.
            upload->setStatus(uploadStatus);
            upload->setUsername("alice");
            upload->setTopic_id(kCollectTopic);
            // Each video is one second older than the one before, which fixes the order as own-0,
            // own-1 and so on. The batches depend on it: own-10 is the first video of the second
            // one.
            upload->setCreate_date(platform::Date::fromSeconds(1000 - i));  // own-0 newest
            VQTopicVideoManager::sharedInstance()->syncWithUploadVideo(*upload);
        }
        // The check works through the section's list, so that list is read from the store after
        // all the rows have been written.
        manager->currentSectionInfo()->localVideos =
            VQTopicVideoManager::sharedInstance()->getVideosWithTopicID(kCollectTopic).value();
    }
    // Runs batch after batch until the check finds the end of the list.
    void runCheck() {
        manager->checkLocalVideosStatusFromOnline();
        platform::RunLoop::main().runUntil(
            [&] {
                // Both conditions are needed: the index at 0 says the end of the list was reached,
                // and equal counts say no batch is still waiting for its answer. `answers` counts
                // every kind of answer, so a test that also loads a page before this call would
                // keep the counts apart until the time limit. The result of the wait is not looked
                // at; a check that never finishes shows up in the expectations that follow.
                return manager->startIndexOfVideos() == 0 &&
                       server_->requestLog().entriesOfType("get_topic_videos_status").size() ==
                           static_cast<std::size_t>(table->answers);
            },
            10);
    }
    // Reads the store afresh instead of the manager's list, so it proves what was really saved. -1
    // means that the row is gone.
    static std::int64_t storedStatus(const std::string& flvid) {
        const auto rows = VQTopicVideoManager::sharedInstance()->getVideosWithTopicID(kCollectTopic).value();
        for (const auto& row : rows)
            if (row->text(VQTopicVideo::flvid) == flvid) return row->integer(VQTopicVideo::status);
        return -1;
    }
};

TEST_F(ReviewCheckTest, TwentyFiveVideosAreAskedAboutInBatchesOfTen) {
    addLocalVideos(25);
    runCheck();
    auto batches = statusBatches();
    ASSERT_EQ(batches.size(), 3u);
    const std::size_t sizes[] = {10, 10, 5};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(platform::json::parse(batches[i])->array().size(), sizes[i]);
    // After the last, shorter batch the index is back at the start, so the next check begins with
    // the newest video again.
    EXPECT_EQ(manager->startIndexOfVideos(), 0u);
    EXPECT_EQ(storedStatus("own-0"), 10);  // under review, the site's default for a new video
}

TEST_F(ReviewCheckTest, TheSitesVerdictUpdatesOrRemovesTheLocalRowsAndNoVideoIsSkipped) {
    addLocalVideos(12);
    auto& board = server_->site().topicApi().board();
    // The states are set before the check starts. own-1, own-3 and own-4 all fall into the first
    // batch, so rows disappear while the second batch is still to be asked for.
    board.setReviewState("own-1", 42);  // approved: leaves the list and the store
    board.setReviewState("own-3", 41);  // review failed: the same
    board.setReviewState("own-4", 31);  // blocked: written into the row
    runCheck();

    std::vector<std::string> asked;
    for (const auto& batch : statusBatches()) {
        const Value ids = platform::json::parse(batch).value_or(Value());
        for (const Value& id : ids.array()) asked.push_back(id["flvid"].text());
    }
    // The first answer removes two of twelve rows, which leaves ten. A second batch still starting
    // at index 10 would be past the end and would miss own-10 and own-11. Asking for a count of
    // exactly 1 also catches a video asked about twice.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(std::count(asked.begin(), asked.end(), "own-" + std::to_string(i)), 1) << i;

    EXPECT_EQ(storedStatus("own-1"), -1);
    EXPECT_EQ(storedStatus("own-3"), -1);
    EXPECT_EQ(storedStatus("own-4"), 31);
    EXPECT_EQ(storedStatus("own-0"), 10);
    // Twelve less the two removed; the blocked video keeps its place in the list.
    EXPECT_EQ(manager->currentSectionInfo()->localVideos.size(), 10u);
    EXPECT_TRUE(table->called("refreshLocalData"));
}

TEST_F(ReviewCheckTest, VideosStillOnTheDeviceAreNotAskedAbout) {
    addLocalVideos(3, 4);
    runCheck();
    auto batches = statusBatches();
    ASSERT_EQ(batches.size(), 1u);
    // With no video to ask about, one request still goes out, carrying an empty array, and the
    // stored rows keep their upload status.
    EXPECT_EQ(batches[0], "[]");
    EXPECT_EQ(storedStatus("own-0"), 1004);
}

TEST_F(ReviewCheckTest, AFailedBatchEndsTheChainAndTheNextCheckContinuesAfterIt) {
    addLocalVideos(15);
    server_->faults().setForType("get_topic_videos_status", server::Fault::htmlPage(200).times(1));
    manager->checkLocalVideosStatusFromOnline();
    ASSERT_TRUE(answered());
    settle();  // nothing more comes
    EXPECT_EQ(statusBatches().size(), 1u);
    // The index already stands behind the failed batch. own-0 to own-9 keep their upload status of
    // 1001 for now, and the next check takes up the remaining five.
    EXPECT_EQ(manager->startIndexOfVideos(), 10u);
    EXPECT_EQ(storedStatus("own-0"), 1001);

    runCheck();
    auto batches = statusBatches();
    ASSERT_EQ(batches.size(), 2u);
    // 15 videos less the 10 of the failed batch. own-10 is the first of these, and its new status
    // shows that the second answer was applied.
    EXPECT_EQ(platform::json::parse(batches[1])->array().size(), 5u);
    EXPECT_EQ(storedStatus("own-10"), 10);
}

}  // namespace
}  // namespace tavo::testing
