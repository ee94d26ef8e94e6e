// The topic detail screen inside the launched client, against the stand-in server: its
// table, rows, sort tabs and title bar, the inline player's choice of row, and what the
// screen opens (camera, prize page, comments, share panel).

#include <gtest/gtest.h>

#include "app/accounts/ShareView.h"
#include "app/accounts/ShareViewManager.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/StorageTools.h"
#include "app/services/TableViewAdditional.h"
#include "app/topics/VQTopicDetailInfoTableViewDelegate.h"
#include "app/topics/VQTopicLoadingCell.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "app/topics/VQTopicPointView.h"
#include "app/topics/VQTopicPointViewController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "server/Site.h"
#include "tests/app/topics/TopicScreenTest.h"

namespace tavo::testing {
namespace {

using Manager = VQTopicDetailInfoDataManager;

// Pushes a real topic screen onto the launched client's navigation stack and works on it through
// its table. open() replaces `screen` and `table`, so both always mean the screen opened last.
// Tests then move the list, press its controls or call the screen's actions, and compare what is
// shown with the server's request log. Network changes are forced through Reachability, and where
// they affect automatic playing they have to come before open().
class TopicDetailScreenTest : public TopicScreenTest {
protected:
    void TearDown() override {
        // The forced network status is not tied to one screen, so it would carry over into the
        // next test if it were not taken back.
        platform::Reachability::setForcedStatus(std::nullopt);
        TopicScreenTest::TearDown();
    }
    std::shared_ptr<platform::NavigationController> navigation() { return mainScreen()->navigationController(); }
    // Opens the topic as the topics tab does and waits for its first page.
    void open(platform::Dictionary topic, bool untilShown = true) {
        screen = platform::make<VQTopicNewDetailViewController>();
        screen->setTopicItem(VQTopicItem::topicItemExpWithDictionary(topic));
        screen->setTopicDetailType(0);
        navigation()->pushViewController(screen, false);
        // Read after the push, once the screen has been put on the stack and has its table.
        table = screen->topicView();
        ASSERT_TRUE(table);
        if (untilShown) {
            ASSERT_TRUE(shown());
        }
    }
    void openCollect(bool untilShown = true) { open(topicOfKind("1"), untilShown); }
    platform::Dictionary topicOfKind(const std::string& kind) const {
        // Takes the first topic of the kind in the catalogue, and gives an empty dictionary if
        // there is none.
        for (const auto& topic : server_->site().catalogue().topics())
            if (topic["topic_type"].stringValue() == kind) return topic.dictionary();
        return {};
    }
    bool shown() {
        // The short settling runs only if the wait succeeded, and its own result does not count.
        // It lets work that follows the first page finish before a test looks at the rows.
        return waitFor([&] { return !table->dataManager()->hasNoDataToShow(); }) && (settle(0.1), true);
    }
    platform::TableView& list() { return *table->videoTableView(); }
    // Scrolls the list and ends the scroll as a finger would, then lets the choice run.
    void scrollTo(double y) {
        list().setContentOffset({0, y});
        // The rows at the new offset have to be laid out before the table is told of the
        // scrolling, because the choice of a row to play works on rows that exist. The `false`
        // below says the list does not glide on, so the end of the drag is the end of the scroll.
        list().layoutIfNeeded();
        table->scrollViewDidScroll(list());
        table->scrollViewDidEndDragging(list(), false);
        settle(0.1);
    }
    double rowTop(std::size_t row) { return list().rectForRowAtIndexPath({0, row}).y(); }
    // The list offset that puts `row`'s top `y` points below the top of the screen's view.
    double offsetPutting(std::size_t row, double y) {
        // Converting the list's origin gives its top on the screen less the current offset; adding
        // the offset back leaves the plain top, so the result does not depend on where the list is
        // now. For example, with a row at 400 in the list, the list's top at 64 and `y` at 100,
        // the offset is 400 + 64 - 100 = 364, and the row then appears at 400 - 364 + 64 = 100.
        return rowTop(row) + list().convertPointToView({0, 0}, screen->view().get()).y + list().contentOffset().y - y;
    }

    std::shared_ptr<VQTopicNewDetailViewController> screen;
    std::shared_ptr<VQTopicDetailInfoTableView> table;
};

// A push or a link may name a kind the screen cannot show: it once loaded for ever with
// nothing asked. It fails at once, with the retry, and a retry fails the same way.
TEST_F(TopicDetailScreenTest, ATopicOfNeitherKindFailsAtOnceWithARetry) {
    const platform::Value id = topicOfKind("1").get("topic_id");
    screen = platform::make<VQTopicNewDetailViewController>();
    // The id belongs to a real topic, so only the kind "3" can be the cause of the failure.
    screen->setTopicItem(VQTopicItem::topicItemWithPushDictionary(
        platform::Dictionary{{"m", platform::Dictionary{{"n", id}, {"t", "3"}}}}));
    screen->setTopicDetailType(1);
    navigation()->pushViewController(screen, false);
    settle(1);
    EXPECT_TRUE(driver_->findText("页面加载失败"));
    // Taps the retry. The same message after it, with no request in the log, shows that the second
    // attempt also ends without asking the server.
    driver_->tap({160, 300});
    settle(1);
    EXPECT_TRUE(driver_->findText("页面加载失败"));
    EXPECT_EQ(requestsOf("get_topic_videolist"), 0u);
    EXPECT_EQ(requestsOf("get_topic_actors") + requestsOf("get_topic_points"), 0u);
}

TEST_F(TopicDetailScreenTest, TheFirstAppearanceAsksTheEngineToPlayNothingBeforeARowIsChosen) {
    // Forced before the screen opens, because that is when automatic playing is decided; a change
    // afterwards has no effect on it.
    platform::Reachability::setForcedStatus(2);  // Wi-Fi: videos start by themselves
    openCollect(false);
    auto playManager = table->playManager();
    ASSERT_TRUE(playManager->isAutoPlay());
    EXPECT_FALSE(playManager->playingVideo());
    EXPECT_EQ(PlayListManager::sharedInstance()->videoType(), VQTopicDetailInfoPlayManager::kTopicPlayList);
    // The shared play list already belongs to this topic, although it has no video to play yet.
    // The screen is looked at right after the push, without waiting for the first page.
    EXPECT_EQ(PlayListManager::sharedInstance()->topicID(), topicOfKind("1").get("topic_id").stringValue());
    EXPECT_EQ(PlayListManager::sharedInstance()->playingVideo(), nullptr);
    EXPECT_EQ(VideoPlayer::sharedInstance()->state(), 0) << "an empty list was asked to play";
}

// On cellular data with the reminder on, nothing starts by itself until the user starts a
// video, and a pause stops that again; with the reminder off every chosen row starts.
TEST_F(TopicDetailScreenTest, OnCellularDataTheReminderDecidesWhetherRowsStartByThemselves) {
    struct Case {
        const char* reminder;
        bool atOpening, afterPlay, afterPause;
    } cases[] = {{"YES", false, true, false}, {"NO", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reminder);
        platform::Reachability::setForcedStatus(1);
        // Saved before opening, like the network status, since both go into the decision made at
        // that moment.
        StorageTools::saveValueWithKey("wwan", platform::Value(c.reminder));
        openCollect(false);
        auto playManager = table->playManager();
        EXPECT_EQ(playManager->isAutoPlay(), c.atOpening);
        playManager->topicPlayerState(3);  // the user's tap started the video
        EXPECT_EQ(playManager->isAutoPlay(), c.afterPlay);
        playManager->topicPlayerState(4);  // the user's tap paused it
        EXPECT_EQ(playManager->isAutoPlay(), c.afterPause);
        platform::Reachability::setForcedStatus(2);  // a later network change decides nothing
        EXPECT_EQ(playManager->isAutoPlay(), c.afterPause);
        // The screen is left so that the next case opens a new one, whose play manager decides
        // afresh under the other setting.
        navigation()->popToRootViewController(false);
        settle(0.1);
    }
}

TEST_F(TopicDetailScreenTest, TheRowWhoseTopLiesInTheUpperBandPlaysAndStopsWhenItLeaves) {
    platform::Reachability::setForcedStatus(2);
    openCollect();
    auto section = table->currentSectionInfo();
    ASSERT_GE(section->videos.size(), 3u);
    // Local videos take up row 0 when there are any, which moves the first video of the server's
    // list to row 1. Rows are counted from `first` and videos from 0.
    const std::size_t first = table->dataManager()->hasLocalVideos() ? 1 : 0;

    scrollTo(offsetPutting(first, 100));
    auto playManager = table->playManager();
    ASSERT_TRUE(playManager->playingVideo());
    EXPECT_EQ(playManager->playingVideo(), section->videos[0]);
    EXPECT_EQ(list().indexPathForCell(*table->playingCell()), (platform::IndexPath{0, first}));
    EXPECT_TRUE(table->playingCell()->playBtn()->isHidden());
    // There is one player view, and it is moved into the row that plays. After the stop below it
    // must have no parent, or it would keep covering that row.
    EXPECT_EQ(playManager->topicPlayer()->superview(), table->playingCell());

    // The row passes above the top while scrolling: it stops at once. The next row's top,
    // at 342, lies below the band, so nothing plays after the scroll ends either.
    list().setContentOffset({0, offsetPutting(first, -20)});
    // Only the scrolling itself is reported at first, without its end. The stop has to happen here
    // already, while starting a video waits for the end.
    table->scrollViewDidScroll(list());
    EXPECT_FALSE(playManager->playingVideo());
    EXPECT_FALSE(playManager->topicPlayer()->superview());
    // playingCell() still gives the row that has just stopped, which makes it possible to see that
    // its play button is back.
    EXPECT_FALSE(table->playingCell()->playBtn()->isHidden());
    table->scrollViewDidEndDragging(list(), false);
    settle(0.1);
    EXPECT_FALSE(playManager->playingVideo());

    // A little further, the next row's top enters the band and it plays.
    scrollTo(offsetPutting(first + 1, 300));
    EXPECT_EQ(playManager->playingVideo(), section->videos[1]);
}

TEST_F(TopicDetailScreenTest, ScrollEndsWithoutARowInTheBandPlayNothing) {
    openCollect();
    // As above, a row of local videos would push the first video to row 1.
    const std::size_t first = table->dataManager()->hasLocalVideos() ? 1 : 0;
    // The first video row still below the band: only the header shows above it.
    scrollTo(offsetPutting(first, 330));
    EXPECT_FALSE(table->playManager()->playingVideo());
    // The list does have videos, so this answer is about the present position and not about the
    // contents.
    EXPECT_FALSE(table->existPlayableVideo());
}

TEST_F(TopicDetailScreenTest, WhileNothingIsShownTheListHasOneLoadingRow) {
    openCollect();
    // Set by hand on a list that has its rows, to show that the count follows the flag and not the
    // videos still held in the section.
    table->dataManager()->setHasNoDataToShowFlag(true);
    EXPECT_EQ(list().numberOfRowsInSection(0), 1u);
    EXPECT_EQ(list().rectForRowAtIndexPath({0, 0}).height(), VQTopicLoadingCell::getDefaultHeight());
    // Cells exist only after a layout, so asking for the row before this would not give the
    // loading cell.
    list().layoutIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<VQTopicLoadingCell>(list().cellForRowAtIndexPath({0, 0})));
}

TEST_F(TopicDetailScreenTest, TheOtherSortTabLoadsItsFirstPageAndTappingItAgainReloadsEverything) {
    openCollect();
    // The section header with the tabs is created by the layout, so it has to run before the tabs
    // are fetched.
    list().layoutIfNeeded();
    auto tabs = table->tableViewDelegate()->sectionView();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(list().rectForHeaderInSection(0).height(), VQTopicTypeSectionView::getSectionViewHeight());

    // The tabs react to the finger going down. An event for the finger lifting would not test
    // that.
    tabs->mostCommentBtn()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    EXPECT_TRUE(tabs->mostCommentBtn()->isSelected()) << "selected before the finger lifts";
    EXPECT_EQ(TableViewAdditional::tableViewTabType(list()), Manager::kSortHot);
    EXPECT_EQ(list().numberOfRowsInSection(0), 1u) << "the loading row shows at once";
    ASSERT_TRUE(shown());
    auto hot = server_->requestLog().entriesOfType("get_topic_videolist");
    ASSERT_FALSE(hot.empty());
    EXPECT_EQ(hot.back().params.get("sort").stringValue(), "hot");
    // The hot tab has one row per video of the server, with no extra row for local videos.
    EXPECT_EQ(list().numberOfRowsInSection(0), table->currentSectionInfo()->videos.size());

    // Counted just before the second tap, because the log goes on growing through the test.
    // Exactly one more request afterwards means that only the first page of the shown tab was
    // asked for again.
    const std::size_t pages = server_->requestLog().entriesOfType("get_topic_videolist").size();
    tabs->mostCommentBtn()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    EXPECT_EQ(TableViewAdditional::tableViewTabType(list()), Manager::kSortHot);
    EXPECT_EQ(list().numberOfRowsInSection(0), 1u);
    ASSERT_TRUE(shown());
    EXPECT_EQ(server_->requestLog().entriesOfType("get_topic_videolist").size(), pages + 1);
}

TEST_F(TopicDetailScreenTest, ADiscussionTopicHasNoSortTabsAndItsJoinButtonOpensThePoints) {
    open(topicOfKind("2"));
    EXPECT_EQ(list().rectForHeaderInSection(0).height(), 0);
    EXPECT_FALSE(table->tableViewDelegate()->sectionView());
    table->observeTableViewScrolling(list());
    // On a collect topic the camera button appears from an offset of 186, so at 300 it would be
    // visible. Here it has to stay hidden because of the topic's kind.
    list().setContentOffset({0, 300});
    table->observeTableViewScrolling(list());
    EXPECT_TRUE(screen->cameraBtn()->isHidden());
    table->participateAction();
    settle(0.6);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQTopicPointViewController>(navigation()->topViewController()));
}

TEST_F(TopicDetailScreenTest, TheTitleBarFollowsTheScrolling) {
    openCollect();
    struct Case {
        double offset;
        bool cameraShown;
        bool titleShown;
    };
    // The offsets lie on both sides of the two limits: the title changes at 86 and the camera
    // button appears at 186, each with the limit itself included. The last case goes back to 0 to
    // show that both changes are undone.
    for (const Case& c : {Case{85.9, false, false}, Case{86, false, true}, Case{185.9, false, true},
                          Case{186, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.offset);
        list().setContentOffset({0, c.offset});
        // The observer is called directly after the offset is set, so the check does not depend on
        // a real scroll.
        table->observeTableViewScrolling(list());
        EXPECT_EQ(!screen->cameraBtn()->isHidden(), c.cameraShown);
        EXPECT_EQ(screen->navgationBar()->titleLabel()->text(),
                  c.titleShown ? *screen->topicItem()->title() : std::string("话题详情"));
    }
}

// A tap on one of the three points the header shows agrees to it; the "more" entry and
// any slot past the points open the points screen instead.
TEST_F(TopicDetailScreenTest, APointTapAgreesToAShownPointAndAnyOtherOpensThePoints) {
    open(topicOfKind("2"));
    std::shared_ptr<VQTopicPointView> points;
    ASSERT_TRUE(waitFor([&] {
        points = std::dynamic_pointer_cast<VQTopicPointView>(table->headerView()->userListViewOrPointView());
        return points && !table->dataManager()->pointArray().empty();
    }));
    // The number of points loaded, which the last case uses as the first index past the end of the
    // array.
    const auto count = static_cast<std::int64_t>(table->dataManager()->pointArray().size());
    struct Case {
        std::int64_t clicked;
        bool agrees;
    };
    // 0 is a point on show, -1 is the "more" entry, and 3 is the first place after the three
    // shown, even if more points have been loaded.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{3, false}, Case{count, false}}) {
        SCOPED_TRACE(c.clicked);
        // The log keeps the agreements of earlier cases, so each case compares with the count it
        // started from.
        const auto agreements = requestsOf("agree_point");
        table->vqTopicPointView(*points, c.clicked);
        settle(0.6);
        if (c.agrees) {
            // The mark on the point and the request are checked apart: the point has to be marked
            // as agreed in the table's own data, and one request has to reach the server.
            EXPECT_EQ(table->dataManager()->pointArray()[0]->point_agreed(), "1");
            EXPECT_TRUE(waitFor([&] { return requestsOf("agree_point") == agreements + 1; }));
        } else {
            EXPECT_EQ(requestsOf("agree_point"), agreements);
        }
        const bool opened =
            std::dynamic_pointer_cast<VQTopicPointViewController>(navigation()->topViewController()) != nullptr;
        EXPECT_EQ(opened, !c.agrees);
        // The points screen is taken off again; otherwise the next case would find it on top and
        // count it as opened.
        if (opened) navigation()->popViewController(false);
    }
}

TEST_F(TopicDetailScreenTest, ThePrizePageOpensOnlyForAWebAddress) {
    struct Case {
        const char* address;
        bool opens;
    };
    // Only http and https addresses may open the page. Links of other schemes are refused,
    // including the app's own tavo links, and the topic screen then stays on top.
    for (const Case& c : {Case{"https://prize.example/lucky.html", true}, Case{"http://prize.example/l", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"tavo://camera_topic?id=1", false}, Case{"", false}}) {
        SCOPED_TRACE(c.address);
        platform::Dictionary topic = topicOfKind("1");
        // Changes this case's copy of the topic, so the other tests still find the catalogue's own
        // prize address.
        topic.set("luckey_url", c.address);
        open(topic);
        table->awardAction();
        settle(0.6);
        auto browser = std::dynamic_pointer_cast<VQWebViewViewController>(navigation()->topViewController());
        EXPECT_EQ(browser != nullptr, c.opens);
        if (browser) {
            EXPECT_EQ(browser->url(), c.address);
        }
        navigation()->popToRootViewController(false);
        settle(0.6);
    }
}

TEST_F(TopicDetailScreenTest, AVoteIsSentWithTheVideosVoteId) {
    openCollect();
    const auto& video = table->currentSectionInfo()->videos.front();
    auto row = std::dynamic_pointer_cast<VQTopicVideoCell>(list().cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // Unlike the sort tabs, the vote button acts when the finger lifts inside it.
    row->btnVote()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // The press only starts the request, so the test waits until the server has logged it before
    // reading its parameters.
    ASSERT_TRUE(waitFor([&] { return !server_->requestLog().entriesOfType("add_vote").empty(); }));
    EXPECT_EQ(server_->requestLog().entriesOfType("add_vote").back().params.get("vote_vid").stringValue(),
              *video->vote_vid());
}

TEST_F(TopicDetailScreenTest, CommentsOpenInOneOverlayAtATime) {
    openCollect();
    const auto& videos = table->currentSectionInfo()->videos;
    screen->commentWithVideo(videos[0]);
    // This pointer keeps the first overlay alive after it has been replaced, so that its removal
    // from the screen can be checked.
    auto first = screen->commentV();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), screen->view());
    screen->commentWithVideo(videos[1]);
    EXPECT_FALSE(first->superview()) << "the second replaces the first";
    EXPECT_EQ(screen->commentV()->video(), videos[1]);
    screen->disappear();
    EXPECT_FALSE(screen->commentV());
}

TEST_F(TopicDetailScreenTest, SharingResumesOnlyAVideoThatWasRunning) {
    openCollect();
    auto engine = VideoPlayer::sharedInstance();
    struct Case {
        // A pointer to the method that puts the player in its state. Each case can thus start from
        // a paused, idle or playing engine without loading a video.
        void (VideoPlayer::*enter)();
        bool resumes;
    };
    for (const Case& c : {Case{&VideoPlayer::enterPauseState, false}, Case{&VideoPlayer::enterIdleState, false},
                          Case{&VideoPlayer::enterPlayState, true}}) {
        SCOPED_TRACE(c.resumes);
        ((*engine).*c.enter)();
        screen->shareTopic();
        // The screen remembers whether the video was already standing still when the panel opened.
        // Only a playing engine leaves this false, and only then is there something to resume.
        EXPECT_EQ(screen->isPauseBeforeComment(), !c.resumes);
        EXPECT_EQ(ShareViewManager::sharedInstance()->shareViewManagerType(), ShareViewManager::kTypeTopic);
        EXPECT_EQ(ShareViewManager::sharedInstance()->delegate(), screen);
        // Closed after each case so that the next one shares from a screen without a panel.
        ShareViewManager::sharedInstance()->disMissShareView(nullptr);
        settle(0.6);
    }
    // The engine is shared by the whole process, so it is not left in the playing state for the
    // tests that follow.
    engine->enterIdleState();
}

TEST_F(TopicDetailScreenTest, SharingTheTopicWithoutANetworkOpensNoPanel) {
    openCollect();
    // Cut off only after the topic has loaded, so that sharing is the one thing tried without a
    // network.
    platform::Reachability::setForcedStatus(0);
    screen->shareTopic();
    settle(0.3);
    EXPECT_EQ(ShareViewManager::sharedInstance()->shareViewManagerUIType(), ShareViewManager::kNoPanel);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "网络连接失败，请检查网络");
}

TEST_F(TopicDetailScreenTest, TheCameraButtonOpensTheCameraForThisTopic) {
    openCollect();
    screen->didClickCameraBtn();
    settle(0.6);
    // The camera is presented over the stack and not pushed onto it, so topViewController() would
    // not find it.
    auto camera = std::dynamic_pointer_cast<VQCameraViewController>(navigation()->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->topicId(), screen->topicItem()->topic_id());
    EXPECT_EQ(eventCount("addVideoToTopicButtonPressed"), 1u);
}

TEST_F(TopicDetailScreenTest, LeavingStopsListeningToTheStoreAndStoresTheTopicId) {
    openCollect();
    // The topic id is in the store while the screen is still open, so this does not depend on
    // leaving it.
    EXPECT_EQ(StorageTools::valueForKey("topic_id").stringValue(), *screen->topicItem()->topic_id());
    // The screen listens to the video store through this one block. It has to be gone after
    // leaving, or a later change in the store would still call into a screen that is no longer
    // shown.
    EXPECT_TRUE(VQTopicVideoManager::sharedInstance()->changeblock());
    screen->backToPreNav();
    settle(0.6);
    EXPECT_FALSE(VQTopicVideoManager::sharedInstance()->changeblock());
    EXPECT_NE(navigation()->topViewController(), screen);
}

}  // namespace
}  // namespace tavo::testing
