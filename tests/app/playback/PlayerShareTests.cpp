// The share panel over the two players: the share buttons open it over the screen that
// shows, pause, and resume on closing only a video that was playing; the panel follows
// the turn between the page and the full-screen player.
#include <gtest/gtest.h>

#include "app/accounts/ShareView.h"
#include "app/accounts/ShareViewManager.h"
#include "app/playback/PlayerContainer.h"
#include "app/playback/VQFullScreenLoadingView.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/player/AVPlayerView.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "tests/app/playback/FullScreenTestWorld.h"

namespace tavo::testing {
namespace {

using platform::DeviceOrientation;
using platform::Point;
using platform::Rect;

// Screen points of the buttons, as the user sees them.
constexpr Point kPageShareButton{224, 546};  // the tool bar's
constexpr Point kPagePanelClose{291, 346};
constexpr Point kPlayerShareButton{543, 20};  // the full-screen top bar's, landscape points
// A landscape point that tap() turns. It lies inside the landscape panel, which spans y 205 to
// 320: 19 points below the panel's top edge and 24 from the right edge of the 568-point width.
constexpr Point kPlayerPanelClose{544, 224};

// The share flow is a shared instance that outlives each test, so a panel left open here would
// carry over into the next test. The fixture closes it in TearDown while the page and the player
// still exist.
class PlayerShareTest : public FullScreenTest {
protected:
    void SetUp() override {
        FullScreenTest::SetUp();
        flow_ = ShareViewManager::sharedInstance();
    }
    void TearDown() override {
        // A test's sink may capture a vector local to its body, which is gone by the time this
        // runs. The sink is dropped first, so that a toast raised by the closing below cannot
        // write into it.
        ToastPresenter::setSink(nullptr);
        // Reached with a panel open when a test ends early on a failed assertion or never closes
        // it. It must come before the base TearDown, which releases the player and the page the
        // panel may lie over.
        if (flow_->shareViewManagerUIType() != ShareViewManager::kNoPanel) flow_->disMissShareView(nullptr);
        FullScreenTest::TearDown();
    }

    // A view has one superview, so this holds for at most one screen at a time, and for none once
    // the panel is closed. The screen must not be null.
    bool panelOver(const std::shared_ptr<platform::ViewController>& screen) const {
        return flow_->shareView()->superview() == screen->view();
    }
    // The window's portrait points, for the page (the player's are turned by tap()).
    void tapOnPage(Point p) {
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, p);
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, p);
    }
    // The player, once its quarter turn has ended, so that touches land where the user sees.
    void openTurnedPlayer() {
        openPlayer();
        // openPlayer() only drains the run loop, which leaves the app's clock where it was. The
        // clock has to move for the turn to end, and the layout that follows settles the frames
        // that touches are tested against.
        platform::RunLoop::main().advance(0.4);
        window_->layoutIfNeeded();
    }
    void turnTo(DeviceOrientation orientation) {
        platform::Application::shared().setDeviceOrientation(orientation);
        platform::RunLoop::main().drain();
    }

    std::shared_ptr<ShareViewManager> flow_;
};

TEST_F(PlayerShareTest, ThePageIsTheFlowsVideoScreenWhileItShows) {
    playOnThePage();
    EXPECT_EQ(flow_->controller(), page_);
    // The cast yields the page's delegate base, so both sides compare as the same interface
    // pointer.
    EXPECT_EQ(flow_->delegate().get(), static_cast<ShareViewManagerDelegate*>(page_.get()));
    EXPECT_EQ(flow_->shareViewManagerType(), ShareViewManager::kTypeVideo);
    // The title is the one playOnThePage() passes to openVideo(); the page itself was made without
    // a play list.
    EXPECT_EQ(flow_->delegate()->shareVideo()->title(), std::optional<std::string>("全屏测试视频"));
    EXPECT_EQ(flow_->delegate()->currentTopicItem(), nullptr);
}

TEST_F(PlayerShareTest, ThePagesShareButtonPausesAndClosingResumesOnlyAPlayingVideo) {
    struct Case {
        const char* name;
        bool pausedFirst;
        std::int32_t recorded;
        std::int32_t afterClosing;
    };
    // The order of the cases saves a replay: the first ends with the video playing again, so the
    // second skips playOnThePage() and only pauses.
    for (const Case& c : {Case{"playing", false, VideoPlayer::kPlaying, VideoPlayer::kPlaying},
                          Case{"paused", true, VideoPlayer::kPaused, VideoPlayer::kPaused}}) {
        SCOPED_TRACE(c.name);
        if (engine_->state() != VideoPlayer::kPlaying) playOnThePage();
        if (c.pausedFirst) engine_->pause();
        tapOnPage(kPageShareButton);
        ASSERT_TRUE(panelOver(page_));
        EXPECT_EQ(flow_->shareView()->frame(), (Rect{0, 0, 320, 568}));
        // The flow keeps the state from before the panel paused the engine. The engine reads
        // paused in both cases while the panel shows, so only this record tells whether closing
        // should resume.
        EXPECT_EQ(flow_->playerState(), c.recorded);
        EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
        tapOnPage(kPagePanelClose);
        EXPECT_FALSE(flow_->shareView()->superview());
        EXPECT_EQ(flow_->shareViewManagerUIType(), ShareViewManager::kNoPanel);
        EXPECT_EQ(engine_->state(), c.afterClosing);
    }
}

TEST_F(PlayerShareTest, TheFullScreenTopBarOpensTheLandscapePanelAndClosingResumes) {
    playOnThePage();
    openTurnedPlayer();
    // The share button sits on the bars, so the tap below needs them up.
    ASSERT_TRUE(barsShown());
    EXPECT_EQ(flow_->controller(), player_);
    EXPECT_EQ(flow_->delegate().get(), static_cast<ShareViewManagerDelegate*>(player_.get()));
    tap(kPlayerShareButton);
    ASSERT_TRUE(panelOver(player_));
    EXPECT_EQ(flow_->shareView()->frame(), (Rect{0, 0, 568, 320}));
    // The panel rests on the bottom edge: 205 + 115 = 320, the landscape height.
    EXPECT_EQ(flow_->shareView()->shareViewPanel()->frame(), (Rect{0, 205, 568, 115}));
    EXPECT_EQ(flow_->playerState(), VideoPlayer::kPlaying);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    tap(kPlayerPanelClose);
    EXPECT_FALSE(flow_->shareView()->superview());
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(PlayerShareTest, TheOverlaysTopBarSharesTooAndItsPanelCoversTheOverlay) {
    playOnThePage();
    openPlayer();
    auto overlayBar = player_->fullScreenLoadingView()->fullScreenTopView();
    player_->loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kNoError);
    // The button's action is called directly, so this test needs no finished turn and no touch
    // point.
    overlayBar->shareViewAction(overlayBar->shareButton().get());
    ASSERT_TRUE(panelOver(player_));
    // The last subview is drawn on top and gets touches first.
    EXPECT_EQ(player_->view()->subviews().back(), flow_->shareView());
    // Another state of the engine brings the overlay back, under the panel.
    player_->loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
    EXPECT_EQ(player_->view()->subviews().back(), flow_->shareView()) << "the panel stays in reach";
}

TEST_F(PlayerShareTest, AnOpenPanelFollowsTheTurnToFullScreenAndBack) {
    playOnThePage();
    tapOnPage(kPageShareButton);
    ASSERT_TRUE(panelOver(page_));
    page_->willRotateToInterfaceOrientation(platform::InterfaceOrientation::LandscapeRight, 0.3);
    // The page presented this player itself, without openPlayer(). Keeping it in player_ lets the
    // helpers reach it and lets TearDown send it back if the test stops early.
    player_ = std::dynamic_pointer_cast<VQFullScreenViewController>(page_->presentedViewController());
    ASSERT_TRUE(player_);
    platform::RunLoop::main().drain();
    ASSERT_TRUE(panelOver(player_)) << "the player shows the panel again over itself";
    EXPECT_EQ(flow_->shareView()->frame(), (Rect{0, 0, 568, 320}));
    EXPECT_EQ(flow_->delegate().get(), static_cast<ShareViewManagerDelegate*>(player_.get()));
    // The engine is already paused when the panel moves, so recording its state again would store
    // paused, and the closing at the end of this test would not resume.
    EXPECT_EQ(flow_->playerState(), VideoPlayer::kPlaying) << "showing it again is not a new share";
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);

    // The rotation above was handed to the page alone. The device is set to landscape first, so
    // that the portrait after it is a real change of orientation.
    turnTo(DeviceOrientation::LandscapeRight);
    turnTo(DeviceOrientation::Portrait);
    ASSERT_FALSE(player_->presentingViewController());
    ASSERT_TRUE(panelOver(page_));
    EXPECT_EQ(flow_->shareView()->frame(), (Rect{0, 0, 320, 568}));
    EXPECT_EQ(flow_->delegate().get(), static_cast<ShareViewManagerDelegate*>(page_.get()));
    tapOnPage(kPagePanelClose);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(PlayerShareTest, AClosedPanelAfterThePlayerLeftResumesOnThePageNotTwice) {
    playOnThePage();
    openTurnedPlayer();
    tap(kPlayerShareButton);
    ASSERT_TRUE(panelOver(player_));
    player_->backToLastVC(nullptr);
    platform::RunLoop::main().drain();
    EXPECT_EQ(flow_->delegate().get(), static_cast<ShareViewManagerDelegate*>(page_.get()));
    ASSERT_TRUE(panelOver(page_));
    // Closed through the flow rather than by a tap. The page is the delegate by now, so the
    // resumed video has to play in the page's container and not in the player that left.
    flow_->disMissShareView(nullptr);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_EQ(engine_->view()->superview(), page_->playerContainer()) << "the page plays, in its own player";
}

TEST_F(PlayerShareTest, AResultsToastStandsUprightOverTheTurnedPlayerAndInTheWindowOnceItLeft) {
    std::vector<Toast> toasts;
    ToastPresenter::setSink([&](const Toast& toast) { toasts.push_back(toast); });
    playOnThePage();
    openTurnedPlayer();
    tap(kPlayerShareButton);
    toasts.clear();  // the player's own toasts (a stall on a busy machine) are not the share's
    // The share's result is fed in directly; with -1 the flow reports a cancelled share, closes
    // the panel and resumes the video.
    flow_->qqShareFailed(-1);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back().text, "取消分享");
    EXPECT_EQ(toasts.back().view.lock(), player_->view()) << "the window's toast would lie sideways";
    EXPECT_FALSE(flow_->shareView()->superview());
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);

    tap(kPlayerShareButton);
    player_->backToLastVC(nullptr);
    platform::RunLoop::main().drain();
    // Leaving the player moves the open panel to the page, so the page is taken out of the window
    // too. That leaves the flow with no showing screen to put its toast on.
    window_->setRootViewController(platform::make<platform::ViewController>());
    toasts.clear();
    flow_->qqShareSuccess();  // the screen went away: the toast still shows, in the window
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back().text, "分享成功");
    // The toast holds its view weakly. The fixture still owns the page and the player, so an empty
    // pointer here means that no view was named, not that one has expired.
    EXPECT_FALSE(toasts.back().view.lock());
}

}  // namespace
}  // namespace tavo::testing
