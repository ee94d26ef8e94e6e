// The video page: its orientation rules and the hand-over to full screen, the tool bar's
// readiness, the ways out, and the flag board the players share.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/playback/AutoScrollLabel.h"
#include "app/playback/PlayInvalidException.h"
#include "app/playback/PlayerContainer.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VideoDetailVCToolBar.h"
#include "app/player/AVPlayerView.h"
#include "app/records/DownloadItem.h"
#include "platform/ui/NavigationController.h"
#include "server/Fault.h"
#include "tests/app/playback/CellularDownloadWorld.h"
#include "tests/app/playback/VideoPageTestWorld.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::InterfaceOrientation;

class VideoPageScreenTest : public VideoPageTest {
protected:
    // The page pushed on a navigation controller at the window's root, its play
    // information held back so nothing plays.
    std::shared_ptr<VideoDetailViewController> pushPage() {
        server_->faults().setForPath("/mobile/", server::Fault::delay(30).times(1));
        auto video = openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
        navigation_ = platform::make<platform::NavigationController>(platform::make<platform::ViewController>());
        window_->setRootViewController(navigation_);
        auto page = platform::make<VideoDetailViewController>(video);
        page->setControl(true);
        page->setIsPush(true);
        navigation_->pushViewController(page, false);
        return page;
    }
    void TearDown() override {
        engine_->end();
        server_->faults().clear();
        navigation_.reset();
        VideoPageTest::TearDown();
    }
    std::shared_ptr<platform::NavigationController> navigation_;
};

TEST_F(VideoPageScreenTest, TheDispatchedPageTurnsToLandscapeOnlyOnceItHasAppeared) {
    auto page = platform::make<VideoDetailViewController>(nullptr);
    page->setControl(true);
    EXPECT_EQ(page->supportedInterfaceOrientations(), unsigned(platform::OrientationMaskPortrait));
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait));

    page = pushPage();
    platform::RunLoop::main().advance(0.1);
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(page->control());
    EXPECT_EQ(page->supportedInterfaceOrientations(), 26u);
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeRight));
    EXPECT_EQ(engine_->delegate().get(), static_cast<VideoPlayerDelegate*>(page->playerContainer().get()));

    page->willRotateToInterfaceOrientation(InterfaceOrientation::LandscapeRight, 0.3);
    EXPECT_EQ(StorageTools::valueForKey(VideoDetailViewController::kDirectionKey).stringValue(), "4");
    EXPECT_TRUE(page->isGotoFullScreen());
    auto fullScreen = std::dynamic_pointer_cast<VQFullScreenViewController>(page->presentedViewController());
    ASSERT_TRUE(fullScreen);
    platform::RunLoop::main().drain();
    EXPECT_NE(engine_->delegate().get(), static_cast<VideoPlayerDelegate*>(page->playerContainer().get()))
        << "the full-screen player is the engine's only delegate while it shows";
}

TEST_F(VideoPageScreenTest, TheToolBarFollowsThePlayersReadinessButBackAlwaysWorks) {
    auto page = pushPage();
    platform::RunLoop::main().advance(0.1);
    auto bar = page->toolBarView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), (platform::Rect{0, 20 + 504, 320, 44}));
    EXPECT_EQ(page->playerContainer()->frame(), (platform::Rect{0, 20, 320, 180}));
    page->downloadButtonCannotClick();
    for (const auto& button : {bar->downloadButton(), bar->shareButton(), bar->commentButton()})
        EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_TRUE(bar->backButton()->isUserInteractionEnabled());
    page->downloadButtonCanClick();
    EXPECT_TRUE(bar->shareButton()->isUserInteractionEnabled());

    bar->backButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    platform::RunLoop::main().advance(1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_TRUE(page->control());  // portrait again once gone
}

TEST_F(VideoPageScreenTest, APresentedPageLeavesByItsOwnDismissalNotTheNavigation) {
    server_->faults().setForPath("/mobile/", server::Fault::delay(30).times(1));
    auto video = openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto host = platform::make<platform::ViewController>();
    navigation_ = platform::make<platform::NavigationController>(host);
    window_->setRootViewController(navigation_);
    auto other = platform::make<platform::ViewController>();
    navigation_->pushViewController(other, false);
    auto page = platform::make<VideoDetailViewController>(video);
    page->setIsPush(false);
    other->presentViewController(page, false);
    platform::RunLoop::main().advance(0.1);
    flags_->setIsFinishVideo(true);
    page->exit();
    platform::RunLoop::main().advance(1);
    EXPECT_FALSE(other->presentedViewController());
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_FALSE(flags_->isFinishVideo());
}

// A page is made for the video it shows: opened for a second video while the first one's
// play information is still on its way, it plays and shows the second, and the first
// one's late answer is written into neither.
TEST_F(VideoPageScreenTest, APageOpenedWhileTheLastVideosAnswerIsLateShowsItsOwnVideo) {
    constexpr const char* kSecondId = "990002";
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    answerFor(kSecondId, answerWith({fileEntry("qvga")}));
    auto first = pushPage();
    platform::RunLoop::main().advance(0.1);
    ASSERT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
    ASSERT_EQ(engine_->playingVideo(), first->video());

    auto second = openVideo({{"flvid", kSecondId}, {"title", "第二段视频"}});
    auto page = platform::make<VideoDetailViewController>(second);
    page->setIsPush(true);
    navigation_->pushViewController(page, false);
    // Until the second video's answer lands, and no further: a wait for the playing state
    // let the clock, moved along with real time on a starved machine, carry the short clip
    // through that state between two looks.
    ASSERT_TRUE(pump([&] { return static_cast<bool>(second->playURL()); }));

    EXPECT_EQ(engine_->playingVideo(), second);
    EXPECT_EQ(engine_->delegate().get(), static_cast<VideoPlayerDelegate*>(page->playerContainer().get()));
    EXPECT_EQ(page->playerContainer()->titleSL()->text(), "第二段视频");
    EXPECT_TRUE(second->playURL());
    EXPECT_FALSE(first->video()->playURL());
}

TEST(FlagBoardTest, StartsShowingWithEverythingClosedAndClosingRestartsTheIdleCount) {
    platform::testing::resetWorld();
    auto flags = VQFullScreenActionManager::sharedInstance();
    EXPECT_TRUE(flags->isShowing());
    EXPECT_EQ(flags->time(), 0);
    EXPECT_TRUE(flags->sliderCanChange());
    EXPECT_TRUE(flags->allViewCanAutoHidden());
    EXPECT_FALSE(flags->isFinishVideo() || flags->isExitPlayer() || flags->isPrase() || flags->isCollect() ||
                 flags->isWWANDialogShow() || flags->isShareShow() || flags->isPlayState());

    using Setter = void (VQFullScreenActionManager::*)(bool);
    struct Case {
        const char* name;
        Setter set;
        bool value;
        bool resets;
        bool blocksHiding;
    };
    const Case cases[] = {
        {"bars shown", &VQFullScreenActionManager::setIsShowing, true, true, false},
        {"bars hidden", &VQFullScreenActionManager::setIsShowing, false, false, false},
        {"quality picker opened", &VQFullScreenActionManager::setIsQualityViewShow, true, false, true},
        {"quality picker closed", &VQFullScreenActionManager::setIsQualityViewShow, false, true, false},
        {"right panel opened", &VQFullScreenActionManager::setIsRigthPanelShow, true, false, true},
        {"right panel closed", &VQFullScreenActionManager::setIsRigthPanelShow, false, true, false},
        {"seek drag began", &VQFullScreenActionManager::setIsDragPlayTimeSlider, true, false, true},
        {"seek drag ended", &VQFullScreenActionManager::setIsDragPlayTimeSlider, false, true, false},
        {"volume drag began", &VQFullScreenActionManager::setIsDragVolume, true, false, true},
        {"volume drag ended", &VQFullScreenActionManager::setIsDragVolume, false, true, false},
        {"slider held", &VQFullScreenActionManager::setSliderTouch, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flags->setTime(3);
        ((*flags).*c.set)(c.value);
        EXPECT_EQ(flags->time(), c.resets ? 0 : 3);
        EXPECT_EQ(flags->allViewCanAutoHidden(), !c.blocksHiding);
    }
    EXPECT_FALSE(flags->sliderCanChange());
    platform::testing::resetWorld();
}

// The embedded player's download button asks first on cellular data and holds the video
// while it asks; "继续缓存" queues it to download now and stops the question for the day.
TEST_F(VideoPageTest, OnCellularDataTheDownloadButtonAsksAndHoldsTheVideo) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    showPlayer();
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    PlayListManager::sharedInstance()->playingVideo()->setM_download(std::string("y"));  // as the play information says
    setReachability(1);
    CellularDownloadWorld world;
    prompts_.clear();
    player_->downLoadButtonClicked();
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0].message, "您确定要在2G/3G网络下缓存吗？");
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    EXPECT_EQ(world.downloadStateOf(kVideoId), -1) << "nothing is queued before the answer";
    prompts_[0].onCancelButton();  // 继续缓存
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_NE(world.downloadStateOf(kVideoId), -1);
    EXPECT_NE(world.downloadStateOf(kVideoId), DownloadItem::kPausedBySystem);
    EXPECT_FALSE(WWANManager::sharedInstance()->isPlayerDownloadShouldShowDialog());
}

// A video without a playable file is skipped: the next one plays, and the notice naming it
// shows for three seconds.
TEST_F(VideoPageTest, AVideoWithoutAPlayableFileIsSkippedWithANoticeNamingTheNext) {
    answerFor("900101", answerWith({}));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    auto broken = Video::videoWithDictionary(platform::Dictionary{{"flvid", "900101"}, {"title", "没有文件的视频"}});
    auto next = Video::videoWithDictionary(platform::Dictionary{{"flvid", kVideoId}, {"title", "接着播放的视频"}});
    PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(broken, 0,
                                                                         PlayListManager::Videos{broken, next}, 2, 6);
    showPlayer();
    engine_->play();
    ASSERT_TRUE(pump([&] { return player_->invalidExcV() != nullptr; }, kRealTimeFailSafe));
    auto notice = player_->invalidExcV();
    EXPECT_EQ(notice->superview().get(), player_.get());
    EXPECT_EQ(notice->nextTitleL()->text(), "接着播放的视频");
    EXPECT_EQ(PlayListManager::sharedInstance()->playingVideo(), next);
    platform::RunLoop::main().advance(PlayerFailureOverlays::kNoticeSeconds - 0.5);
    EXPECT_TRUE(player_->invalidExcV());
    platform::RunLoop::main().advance(1);
    EXPECT_FALSE(player_->invalidExcV());
    EXPECT_FALSE(notice->superview());
}

// The first video of the stand-in's first channel, opened alone; the play information of
// every video of the catalogue names no file.
class VideosWithoutFilesTest : public VideoPageTest {
protected:
    void openFirstVideo() {
        const auto& catalogue = server_->site().catalogue();
        const std::string cid = catalogue.channels().front().dictionary().get("cid").stringValue();
        first_ = catalogue.channelVideos(cid, "n").front();
        openVideo({{"flvid", first_}, {"title", "第一个视频"}});
    }
    // Answers of the test's own, so that a fault can still hold one of them.
    void answerWithoutFiles() {
        for (const auto& id : server_->site().catalogue().videoIds()) answerFor(id, answerWith({}));
    }
    // The catalogue's videos only: the shared server logs an answer when it is sent, and an
    // earlier test's delayed answer for its own video may be sent while this one runs.
    std::vector<std::string> playInfoAsked() const {
        const auto& ids = server_->site().catalogue().videoIds();
        std::vector<std::string> paths;
        for (const auto& entry : server_->requestLog().entries()) {
            const bool catalogued = std::any_of(ids.begin(), ids.end(),
                                                [&](const std::string& id) { return entry.path == playInfoPath(id); });
            if (catalogued) paths.push_back(entry.path);
        }
        return paths;
    }
    static std::string playInfoPath(const std::string& id) { return "/mobile/" + id + "/"; }
    bool listed(const std::string& id) const {
        const auto& items = PlayListManager::sharedInstance()->playList();
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item->flvid() == id; });
    }
    // Lets go of the answer a hold fault took, once it is at the server.
    ::testing::AssertionResult releaseHeldAnswer() {
        if (!pump([&] { return server_->faults().heldCount() == 1; }, kRealTimeFailSafe))
            return ::testing::AssertionFailure() << "no answer held: " << whereItStands();
        server_->faults().releaseHeld();
        return ::testing::AssertionSuccess();
    }
    // For a failure: what the server answered, what it holds, and where the player is.
    std::string whereItStands() const {
        const auto playing = PlayListManager::sharedInstance()->playingVideo();
        std::string text = "held " + std::to_string(server_->faults().heldCount()) + ", engine state " +
                           std::to_string(engine_->state()) + ", playing " +
                           (playing ? playing->flvid().value_or("") : "none") + "; answered:";
        for (const auto& entry : server_->requestLog().entries()) text += " " + entry.path + " (" + entry.fault + ")";
        return text;
    }
    std::string first_;
};

// Skipping to the next video asks for two answers at once: its play information, and its
// related list, which the play list asks for as it moves on to it. Either may land first.
enum class FirstToLand { PlayInformation, RelatedList };

class VideosWithoutFilesInEitherOrderTest : public VideosWithoutFilesTest,
                                            public ::testing::WithParamInterface<FirstToLand> {};

// Play information that names no file for any video once sent the player round its
// related lists for ever, 18 requests a second: each skipped video's related list names
// the videos skipped before. Now the run stops at the first video it comes round to
// again, on the load-failure overlay, having asked for each video once, whichever answer
// comes first; the overlay's retry asks again, and plays once the server answers.
TEST_P(VideosWithoutFilesInEitherOrderTest, SkippingStopsOnTheOverlayWhenTheListComesRound) {
    openFirstVideo();
    auto list = PlayListManager::sharedInstance();
    list->refresh();  // its related videos, as the page under the player asks
    ASSERT_TRUE(pump([&] { return !list->playList().empty(); }, kRealTimeFailSafe));
    const std::string second = list->playList().front()->flvid().value_or("");
    ASSERT_NE(second, first_);
    server_->requestLog().clear();
    answerWithoutFiles();
    const bool playInfoFirst = GetParam() == FirstToLand::PlayInformation;
    server_->faults().setForPath(playInfoFirst ? "/u66/relate_m.phtml" : playInfoPath(second),
                                 server::Fault::hold().times(1));

    showPlayer();
    engine_->play();
    if (!playInfoFirst) {
        ASSERT_TRUE(pump([&] { return !listed(second); }, kRealTimeFailSafe)) << "the second one's list came";
        ASSERT_TRUE(releaseHeldAnswer());
    }
    ASSERT_TRUE(pump([&] { return player_->loadingExcV() != nullptr; }, kRealTimeFailSafe));
    if (playInfoFirst) {
        ASSERT_TRUE(releaseHeldAnswer());
    }
    ASSERT_TRUE(settleAfter(VideoPlayer::kTickInterval));
    const auto asked = playInfoAsked();
    EXPECT_EQ(asked, (std::vector{playInfoPath(first_), playInfoPath(second)}))
        << "the first video was skipped, and the second one's list leads back to it";
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_EQ(player_->loadingExcV()->superview().get(), player_.get());
    EXPECT_EQ(list->playingVideo()->flvid(), second);
    EXPECT_FALSE(listed(second));

    // The retry asks once more and comes back to the overlay.
    player_->loadingExcV()->clickReloadBtn();
    ASSERT_TRUE(pump([&] { return player_->loadingExcV() != nullptr; }, kRealTimeFailSafe));
    EXPECT_EQ(playInfoAsked().size(), asked.size() + 1);

    // With the server well again the retry plays the video.
    server_->site().playInfo().clearAnswers();
    player_->loadingExcV()->clickReloadBtn();
    EXPECT_FALSE(player_->loadingExcV());
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_TRUE(engine_->invalidRun().empty()) << "a video that plays ends the run";
}

INSTANTIATE_TEST_SUITE_P(Orders, VideosWithoutFilesInEitherOrderTest,
                         ::testing::Values(FirstToLand::PlayInformation, FirstToLand::RelatedList),
                         [](const auto& info) {
                             return info.param == FirstToLand::PlayInformation ? "PlayInformationFirst"
                                                                               : "RelatedListFirst";
                         });

// A run that stopped at the end of the list (the related list had not come) stays stopped
// for a page that is shown again and told the failure once more, although the list has
// arrived since: nothing is skipped to or asked by itself. The overlay's retry asks for
// the video again and may then move on through the list, each video once.
TEST_F(VideosWithoutFilesTest, ARunStoppedOnTheOverlayStaysThereWhenThePageIsShownAgainAfterTheListCame) {
    openFirstVideo();
    answerWithoutFiles();
    showPlayer();
    engine_->play();
    ASSERT_TRUE(pump([&] { return player_->loadingExcV() != nullptr; }, kRealTimeFailSafe));
    ASSERT_EQ(playInfoAsked().size(), 1u);
    auto list = PlayListManager::sharedInstance();
    list->refresh();
    ASSERT_TRUE(pump([&] { return !list->playList().empty(); }, kRealTimeFailSafe));
    ASSERT_TRUE(list->nextPlayItem());

    player_->viewDisAppear();
    player_->viewAppear();
    ASSERT_TRUE(player_->loadingExcV());
    EXPECT_EQ(player_->loadingExcV()->errorcode(), VideoPlayer::kFailNoPlayableFile);
    EXPECT_FALSE(player_->invalidExcV()) << "nothing was skipped to";
    EXPECT_EQ(list->playingVideo()->flvid(), first_);
    ASSERT_TRUE(settleTransfers());
    EXPECT_EQ(playInfoAsked().size(), 1u);
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);

    player_->loadingExcV()->clickReloadBtn();
    ASSERT_TRUE(pump([&] { return player_->loadingExcV() != nullptr; }, kRealTimeFailSafe));
    const auto asked = playInfoAsked();
    ASSERT_GE(asked.size(), 3u) << "the video again, then the list";
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_EQ(std::set<std::string>(asked.begin() + 1, asked.end()).size(), asked.size() - 1);
}

}  // namespace
}  // namespace tavo::testing
