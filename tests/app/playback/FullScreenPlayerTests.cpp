#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/playback/PlayerContainer.h"
#include "app/playback/VQFullScreenLoadingView.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/player/AVPlayerView.h"
#include "app/records/DownloadItem.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Paths.h"
#include "server/Fault.h"
#include "server/ServerOptions.h"
#include "tests/app/playback/CellularDownloadWorld.h"
#include "tests/app/playback/FullScreenTestWorld.h"
#include "tests/support/DamagedMovies.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::DeviceOrientation;

constexpr const char* kLongTitle =
    "一部标题很长很长的视频，长到一行放不下，连播提示的宽度只能到三百二十点为止，再长也是这样";

TEST_F(FullScreenTest, ThePlayerContinuesThePagesVideoAtTheSamePositionAndTurnsLandscape) {
    playOnThePage();
    const double before = engine_->currentPlaybackTime();
    openPlayer();
    EXPECT_EQ(engine_->delegate().get(), static_cast<VideoPlayerDelegate*>(player_.get()));
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying) << "the cycle goes on, it does not start over";
    EXPECT_GE(engine_->currentPlaybackTime(), before);
    EXPECT_LT(engine_->currentPlaybackTime(), before + 1);
    ASSERT_TRUE(engine_->view()->superview());
    EXPECT_EQ(engine_->view()->superview().get(), player_->view().get());
    EXPECT_EQ(engine_->view()->frame(), (platform::Rect{0, 0, 568, 320}));
    EXPECT_EQ(player_->view()->bounds().size, (platform::Size{568, 320}));
    EXPECT_EQ(platform::DisplayRotation::current(), 1) << "a quarter turn, as no direction is stored";
    EXPECT_EQ(player_->fullScreenTopView()->titleLabel()->text(), "全屏测试视频");
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());
    EXPECT_TRUE(platform::Application::shared().isStatusBarHidden());
}

TEST_F(FullScreenTest, LeavingHandsTheEngineBackPlayingAtTheSamePosition) {
    playOnThePage();
    openPlayer();
    ASSERT_TRUE(pump([&] { return engine_->currentPlaybackTime() >= 2; }));
    const double atLeave = engine_->currentPlaybackTime();
    player_->backToLastVC(player_->fullScreenTopView()->backButton().get());
    platform::RunLoop::main().drain();
    EXPECT_FALSE(player_->presentingViewController());
    // The page shows again and takes the engine back, its surface in the page's player.
    EXPECT_EQ(engine_->delegate().get(), static_cast<VideoPlayerDelegate*>(page_->playerContainer().get()));
    EXPECT_TRUE(engine_->view()->superview());
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_NEAR(engine_->currentPlaybackTime(), atLeave, 0.5);
    EXPECT_EQ(platform::DisplayRotation::current(), 0);
}

TEST_F(FullScreenTest, TurningToPortraitLeavesAndTurningLandscapeStoresTheDirection) {
    playOnThePage();
    auto& app = platform::Application::shared();
    app.setDeviceOrientation(DeviceOrientation::LandscapeRight);  // the page, portrait only, stays
    openPlayer();
    player_->viewDidAppear(false);  // already called; the second call changes nothing
    EXPECT_EQ(app.statusBarOrientation(), DeviceOrientation::LandscapeRight) << "the interface follows the device";
    EXPECT_EQ(StorageTools::valueForKey("direction").stringValue(), "4");
    app.setDeviceOrientation(DeviceOrientation::Portrait);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(player_->presentingViewController());
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(FullScreenTest, TheStoredLeftDirectionTurnsTheOtherWay) {
    StorageTools::saveValueWithKey("direction", platform::Value("4"));
    playOnThePage();
    openPlayer();
    EXPECT_EQ(platform::DisplayRotation::current(), -1);
}

TEST_F(FullScreenTest, OpeningAfterTheListEndedShowsTheEndPaneAndDoesNotAskTheEngine) {
    board()->setIsFinishVideo(true);
    openPlayer();
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle) << "queryState would have started a cycle";
    auto overlay = player_->fullScreenLoadingView();
    ASSERT_TRUE(overlay->superview());
    EXPECT_FALSE(overlay->playEndView()->isHidden());
    EXPECT_TRUE(overlay->loadingView()->isHidden());
}

TEST_F(FullScreenTest, TurnedToAfterALoadFailureItShowsTheErrorPaneWithItsRetry) {
    server_->faults().setForPath("/mobile/", server::Fault::htmlPage(502));
    answerFor(kVideoId, answerWith({fileEntry("vga")}));
    openVideo({{"flvid", kVideoId}, {"title", "全屏测试视频"}, {"totaltime", "8000"}});
    engine_->play();
    ASSERT_TRUE(settleTransfers());
    ASSERT_EQ(engine_->state(), VideoPlayer::kIdle);
    openPlayer();
    // A player that starts the video again on its way in fails again: either way the pane
    // that shows at the end is the error with its retry.
    ASSERT_TRUE(settleTransfers());
    auto overlay = player_->fullScreenLoadingView();
    ASSERT_TRUE(overlay->superview());
    EXPECT_FALSE(overlay->loadingErrorView()->isHidden()) << "not a bare poster";
    EXPECT_TRUE(overlay->loadingView()->isHidden());
}

// A downloaded video whose file is no video fails before the full-screen player is turned
// to: the player, asking the engine for its state, shows the failed item's error pane with
// its retry, not a loading pane that never ends.
TEST_F(FullScreenTest, TurnedToAfterAnOfflineFileFailedItShowsTheItemsErrorPane) {
    const auto local = platform::paths::documents() / "DownloadFinished" / "vd_558.mp4";
    std::filesystem::create_directories(local.parent_path());
    std::ofstream(local, std::ios::binary)
        << noiseLike(movieBytes(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4"), 0);
    openVideo({{"flvid", "558"}, {"title", "离线视频"}}, -1)->setPlayURL("file://" + local.string());
    engine_->play();
    ASSERT_TRUE(engine_->avPlayer());
    ASSERT_TRUE(pump([&] { return !engine_->avPlayer(); })) << "the failed item takes its player along";
    openPlayer();
    auto overlay = player_->fullScreenLoadingView();
    ASSERT_TRUE(overlay->superview());
    EXPECT_FALSE(overlay->loadingErrorView()->isHidden());
    EXPECT_EQ(overlay->errorcode(), VQFullScreenLoadingView::kItemFailed);
    EXPECT_TRUE(overlay->loadingView()->isHidden());
}

// A run that ended on the load-failure overlay, on the page or in full screen, whether the
// play information could not be had or named no file for any video: back on the page its
// user sees the overlay with its retry, not a bare poster, and the retry asks anew. (A run
// of videos without files that ended in full screen once left the page the poster.)
TEST_F(FullScreenTest, BackFromFullScreenAfterALoadFailureThePageShowsTheOverlay) {
    struct Case {
        const char* what;
        server::Fault fault;
        std::int32_t failure;
        bool endsOnThePage;  // else it starts and ends in full screen
    } cases[] = {
        {"no play information, ended on the page", server::Fault::htmlPage(502), VideoPlayer::kFailPlayInfo, true},
        {"no play information, ended in full screen", server::Fault::htmlPage(502), VideoPlayer::kFailPlayInfo, false},
        {"no playable file, ended on the page", server::Fault::setField("info", "null"),
         VideoPlayer::kFailNoPlayableFile, true},
        {"no playable file, ended in full screen", server::Fault::setField("info", "null"),
         VideoPlayer::kFailNoPlayableFile, false},
    };
    StorageTools::saveValueWithKey(PlayerContainer::kGuideKey, platform::Value("yes"));
    const auto& embedded = page_->playerContainer();
    auto playInfoAsked = [&] {
        std::size_t asked = 0;
        for (const auto& entry : server_->requestLog().entries()) asked += entry.path.starts_with("/mobile/");
        return asked;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_->faults().setForPath("/mobile/", c.fault);
        openVideo({{"flvid", kVideoId}, {"title", "全屏测试视频"}});
        embedded->viewAppear();
        if (c.endsOnThePage) {
            engine_->play();
            ASSERT_TRUE(settleTransfers());
            ASSERT_TRUE(embedded->loadingExcV());
        }
        openPlayer();  // it starts the video again on its way in, and fails again
        ASSERT_TRUE(settleTransfers());
        ASSERT_EQ(engine_->state(), VideoPlayer::kIdle);
        EXPECT_FALSE(player_->fullScreenLoadingView()->loadingErrorView()->isHidden());
        player_->backToLastVC(player_->fullScreenTopView()->backButton().get());
        platform::RunLoop::main().drain();

        ASSERT_EQ(engine_->delegate().get(), static_cast<VideoPlayerDelegate*>(embedded.get()));
        const auto overlay = embedded->loadingExcV();
        ASSERT_TRUE(overlay) << "a bare poster";
        EXPECT_EQ(overlay->superview().get(), embedded.get());
        EXPECT_EQ(overlay->errorcode(), c.failure);
        const auto& views = embedded->subviews();
        auto at = [&](const platform::View* v) {
            return std::find_if(views.begin(), views.end(), [v](auto& x) { return x.get() == v; }) - views.begin();
        };
        EXPECT_GT(at(overlay.get()), at(embedded->backgroundView().get())) << "over the poster";

        const std::size_t asked = playInfoAsked();
        overlay->clickReloadBtn();
        ASSERT_TRUE(settleTransfers());
        EXPECT_EQ(playInfoAsked(), asked + 1);
        EXPECT_TRUE(embedded->loadingExcV());
        engine_->stop();
        embedded->exitLoadExcV();
        embedded->viewDisAppear();
        player_.reset();
    }
}

TEST_F(FullScreenTest, TheEndOfTheLastVideoShowsTheEndPaneRecordsItAndLeaves) {
    playOnThePage();
    openPlayer();
    engine_->playerItemDidReachEnd(false);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(board()->isFinishVideo());
    EXPECT_FALSE(player_->fullScreenLoadingView()->playEndView()->isHidden());
    EXPECT_FALSE(player_->presentingViewController());
}

// A downloaded video whose pictures stop decoding half way, watched in full screen: the
// player shows the pictures it has and then its load-error pane for a failed item, not the
// end pane, and stays in full screen; nothing tells the page that the video was finished.
TEST_F(FullScreenTest, AnOfflineFileWhosePicturesStopPartWayShowsTheErrorPaneNotTheEndPane) {
    const std::string video = movieBytes(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4");
    const auto local = platform::paths::documents() / "DownloadFinished" / "vd_560.mp4";
    std::filesystem::create_directories(local.parent_path());
    std::ofstream(local, std::ios::binary | std::ios::trunc) << noiseLike(video, samplesPart(video, 0.5));
    setReachability(0);
    openVideo({{"flvid", "560"}, {"title", "离线视频"}, {"totaltime", "8000"}}, -1)
        ->setPlayURL("file://" + local.string());
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    openPlayer();
    auto overlay = player_->fullScreenLoadingView();
    double played = 0;
    auto over = [&] {
        played = std::max(played, engine_->currentPlaybackTime());
        return board()->isFinishVideo() || !player_->presentingViewController() ||
               (overlay->superview() && !overlay->loadingErrorView()->isHidden());
    };
    ASSERT_TRUE(pump(over, 30));
    EXPECT_FALSE(board()->isFinishVideo()) << "finished, as if watched to its end";
    EXPECT_TRUE(player_->presentingViewController()) << "left full screen as at the end of the list";
    ASSERT_TRUE(overlay->superview());
    EXPECT_FALSE(overlay->loadingErrorView()->isHidden());
    EXPECT_TRUE(overlay->playEndView()->isHidden());
    EXPECT_EQ(overlay->errorcode(), VQFullScreenLoadingView::kItemFailed);
    EXPECT_GT(played, 2) << "the pictures before the damage played";
    EXPECT_LT(played, 6);
}

TEST_F(FullScreenTest, TheCellularPromptAskedFromThisScreenEndsWithoutRecursionAndLeavingExits) {
    setReachability(1);
    StorageTools::saveValueWithKey("wwan", platform::Value("YES"));
    StorageTools::saveValueWithKey("playState", platform::Value("YES"));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    openPlayer();  // idle: the player plays, the engine asks, idle again, the player waits
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_TRUE(board()->isWWANDialogShow());
    prompts_[0].onOtherButton();  // leave
    platform::RunLoop::main().drain();
    // The page took the exit on showing again and left with the engine ended.
    EXPECT_FALSE(board()->isExitPlayer());
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_FALSE(player_->presentingViewController());
    EXPECT_EQ(prompts_.size(), 1u);
}

// The full-screen player's download button asks the same on cellular data; "稍后再说"
// queues the video to wait for Wi-Fi and the question stays for next time.
TEST_F(FullScreenTest, OnCellularDataTheDownloadButtonAsksAndLaterQueuesForWiFi) {
    playOnThePage();
    PlayListManager::sharedInstance()->playingVideo()->setM_download(std::string("y"));  // as the play information says
    openPlayer();
    ASSERT_EQ(engine_->state(), VideoPlayer::kPlaying);
    setReachability(1);
    CellularDownloadWorld world;
    prompts_.clear();
    player_->fullScreenTopView()->downloadView(nullptr);
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0].message, "您确定要在2G/3G网络下缓存吗？");
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    prompts_[0].onOtherButton();  // 稍后再说
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_EQ(world.downloadStateOf(kVideoId), DownloadItem::kPausedBySystem);
    EXPECT_TRUE(WWANManager::sharedInstance()->isPlayerDownloadShouldShowDialog());
}

TEST_F(FullScreenTest, AnItemThatFailsShowsTheLoadErrorPaneWhoseRetryReloadsAtThePosition) {
    playOnThePage();
    openPlayer();
    player_->onPlayFailed(VideoPlayer::kFailItem);
    auto overlay = player_->fullScreenLoadingView();
    EXPECT_FALSE(overlay->loadingErrorView()->isHidden());
    EXPECT_EQ(overlay->errorcode(), VQFullScreenLoadingView::kItemFailed);
    const double position = engine_->currentPlaybackTime();
    overlay->freshScreen(nullptr);
    EXPECT_FALSE(overlay->loadingView()->isHidden());
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_GE(engine_->currentPlaybackTime(), std::floor(position) - 0.01) << "reloaded at the position";
    EXPECT_FALSE(overlay->superview()) << "the picture shows again";
}

TEST_F(FullScreenTest, TheNextUpLabelShowsInTheLastThreeSecondsWhenTheListHasANextVideo) {
    playOnThePage();
    auto list = PlayListManager::sharedInstance();
    list->setPlayList(
        {Video::videoWithDictionary({{"flvid", "990002"}, {"title", kLongTitle}})});  // after the start video
    list->setTotalcount(1);
    openPlayer();
    auto label = player_->fullScreenNextPlayingView();
    player_->showFullScreenNextPlayingView();
    EXPECT_TRUE(label->isHidden()) << "at " << engine_->currentPlaybackTime() << " s of 8";
    ASSERT_TRUE(pump([&] { return engine_->currentPlaybackTime() > 5.2; }));
    player_->showFullScreenNextPlayingView();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->frame().width(), 320) << "a long title is capped";
    EXPECT_EQ(label->frame().x(), 248);
}

TEST_F(FullScreenTest, TheAdDetailsWithoutAnAdPageNeitherOpenNorPause) {
    playOnThePage();
    openPlayer();
    player_->gotoAdWebView(player_->adDetailButton().get());
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_FALSE(player_->isGotoLoginVC());
    EXPECT_FALSE(player_->presentedViewController());
}

// A login opened over the player pauses a playing video; back on the player, the video
// plays on only when it played before the login opened.
TEST_F(FullScreenTest, ALoginOverThePlayerPausesItAndItPlaysOnOnlyWhenItPlayedBefore) {
    playOnThePage();
    openPlayer();
    struct Case {
        const char* name;
        bool playingBefore;
    };
    for (const Case& c : {Case{"playing", true}, Case{"paused", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.playingBefore) {
            engine_->pause();
            ASSERT_TRUE(waitForState(VideoPlayer::kPaused));
        }
        player_->showLoginVC();
        platform::RunLoop::main().drain();
        ASSERT_TRUE(player_->presentedViewController());
        EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
        EXPECT_TRUE(player_->isGotoLoginVC());
        EXPECT_EQ(player_->isPlaying(), c.playingBefore);

        player_->presentedViewController()->dismissViewController(false);
        platform::RunLoop::main().drain();
        EXPECT_FALSE(player_->isGotoLoginVC());
        EXPECT_EQ(engine_->state(), c.playingBefore ? VideoPlayer::kPlaying : VideoPlayer::kPaused);
    }
}

}  // namespace
}  // namespace tavo::testing
