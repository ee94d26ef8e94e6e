#include <functional>

#include "app/detail/VideoRelatedView.h"
#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenDragView.h"
#include "app/playback/VQFullScreenLoadingView.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/playback/VQFullScreenRightView.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/playback/VQFullScreenVolume.h"
#include "platform/graphics/BundleImages.h"
#include "platform/media/MusicPlayerController.h"
#include "tests/app/playback/FullScreenTestWorld.h"

namespace tavo::testing {
namespace {

// The bars are up and the idle count was just reset.
class FullScreenIdleTest : public FullScreenTest {
protected:
    void SetUp() override {
        FullScreenTest::SetUp();
        playOnThePage();
        openPlayer();
        player_->showAllView();
        ASSERT_TRUE(barsShown());
        ASSERT_EQ(board()->time(), 0);
    }
};

TEST_F(FullScreenIdleTest, TheBarsHideOnTheSixthTickAfterTheCountWasReset) {
    tick(5);
    EXPECT_TRUE(barsShown());
    EXPECT_EQ(board()->time(), 5);
    tick(1);
    EXPECT_FALSE(barsShown());
    EXPECT_EQ(player_->fullScreenTopView()->frame().y(), -40);
    EXPECT_EQ(player_->fullScreenVolume()->frame().x(), -129);
    EXPECT_EQ(player_->fullScreenRightView()->frame().x(), 568);
    EXPECT_EQ(board()->time(), 0);
    EXPECT_FALSE(board()->isShowing());
}

TEST_F(FullScreenIdleTest, WhatIsOpenOrHeldKeepsTheBarsUpAndClosingItStartsTheCountAgain) {
    using Step = std::function<void(VQFullScreenViewController&)>;
    struct Case {
        const char* what;
        Step open, close;
    } cases[] = {
        {"finger on the picture", [](auto&) { board()->setIsDragPlayTimeSlider(true); },
         [](auto&) { board()->setIsDragPlayTimeSlider(false); }},
        {"volume drag", [](auto&) { board()->setIsDragVolume(true); }, [](auto&) { board()->setIsDragVolume(false); }},
        {"quality picker", [](auto& player) { player.showQualityView(nullptr); },
         [](auto& player) { player.fullScreenQualityView()->removeView(player.fullScreenQualityView().get()); }},
        {"side panel", [](auto& player) { player.relatedViewAction(nullptr); },
         [](auto& player) { player.hiddenRightPanelAction(nullptr); }},
    };
    for (auto& c : cases) {
        player_->showAllView();
        c.open(*player_);
        tick(20);
        EXPECT_TRUE(barsShown()) << c.what;
        c.close(*player_);
        EXPECT_EQ(board()->time(), 0) << c.what;
        tick(5);
        EXPECT_TRUE(barsShown()) << c.what;
        tick(1);
        EXPECT_FALSE(barsShown()) << c.what;
    }
}

TEST_F(FullScreenIdleTest, ATapTogglesTheBarsAndTheTimerStopsWhenThePlayerLeaves) {
    tap({300, 150});
    EXPECT_FALSE(barsShown());
    tap({302, 152});  // within 5 points: still a tap
    EXPECT_TRUE(barsShown());
    EXPECT_TRUE(player_->fullScreenDragView()->isTimerRunning());
    player_->backToLastVC(nullptr);
    EXPECT_FALSE(player_->fullScreenDragView()->isTimerRunning());
}

// A press on a bar's button keeps the bars up, but the overlay's copy of the top bar takes
// presses while they are hidden: sharing from the error pane leaves them hidden, so the
// first tap on the picture after it still brings them back.
TEST_F(FullScreenIdleTest, APressOnTheOverlaysTopBarLeavesHiddenBarsHiddenForTheNextTapToShow) {
    tick(6);
    ASSERT_FALSE(barsShown());
    player_->loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kNoError);
    window_->layoutIfNeeded();
    tap({543, 20});  // the overlay's share button
    ASSERT_TRUE(PlayingVideoShare::closePanelOver(*player_)) << "the share panel opened";
    player_->showPlayerView();
    tap({300, 150});
    EXPECT_TRUE(barsShown());
}

// A touch on the ground of the overlay's copy of the top bar, beside its buttons, counts
// no more than a press on them: hidden bars stay hidden for the next tap to show.
TEST_F(FullScreenIdleTest, ATouchOnTheOverlaysTopBarGroundLeavesHiddenBarsHiddenForTheNextTapToShow) {
    tick(6);
    ASSERT_FALSE(barsShown());
    player_->loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kNoError);
    window_->layoutIfNeeded();
    tap({300, 20});  // between the back button and the download button
    EXPECT_FALSE(board()->isShowing());
    player_->showPlayerView();
    tap({300, 150});
    EXPECT_TRUE(barsShown());
}

// Every part of the top and bottom bars, its controls (the slider too) and its ground,
// restarts the idle count when a finger comes down on it, whatever the control then does
// with the touch (here the touch is called off, so no button acts).
TEST_F(FullScreenIdleTest, AFingerDownAnywhereOnTheTopOrBottomBarRestartsTheIdleCount) {
    struct Part {
        const char* name;
        platform::Point at;  // landscape points
    };
    const Part parts[] = {
        {"back", {25, 20}},        {"title", {300, 20}},   {"download", {493, 20}}, {"share", {543, 20}},
        {"play", {26, 301}},       {"time", {120, 301}},   {"quality", {430, 301}}, {"praise", {487, 301}},
        {"favourite", {539, 301}}, {"slider", {300, 280}},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        player_->showAllView();
        tick(5);
        ASSERT_TRUE(barsShown());
        touch(platform::TouchPhase::Began, part.at);
        EXPECT_EQ(board()->time(), 0);
        touch(platform::TouchPhase::Cancelled, part.at);
        tick(5);
        EXPECT_TRUE(barsShown());
        tick(1);
        EXPECT_FALSE(barsShown());
    }
}

TEST_F(FullScreenIdleTest, AHorizontalDragSeeksByItsShareOfTheWidthAndPlaysOn) {
    engine_->pause();
    ASSERT_TRUE(waitForState(VideoPlayer::kPaused));
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    const double start = engine_->currentPlaybackTime();
    // A quarter of the 568-point width is a quarter of the 8 s video.
    drag({200, 150}, {342, 160});
    EXPECT_EQ(player_->fullScreenDragView()->type(), VQFullScreenDragView::kSeek);
    EXPECT_TRUE(player_->fullScreenDragView()->timeView()->isHidden());
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_NEAR(engine_->currentPlaybackTime(), start + 2, 0.6);
    EXPECT_TRUE(barsShown()) << "a drag is no tap";
}

TEST_F(FullScreenIdleTest, ThePauseMarkGivesWayToWhatOpensInTheMiddleAndComesBackAfter) {
    engine_->pause();
    ASSERT_TRUE(waitForState(VideoPlayer::kPaused));
    ASSERT_FALSE(player_->pauseButton()->isHidden());
    struct Case {
        const char* what;
        std::function<void()> open, close;
    } cases[] = {
        {"the quality picker", [this] { player_->showQualityView(nullptr); },
         [this] {
             auto picker = player_->fullScreenQualityView();
             picker->removeView(picker->vgaButton().get());  // the current quality closes it
         }},
        {"a seek drag's bubble",
         [this] {
             touch(platform::TouchPhase::Began, {200, 150});
             touch(platform::TouchPhase::Moved, {230, 151});
             touch(platform::TouchPhase::Moved, {260, 152});
         },
         [this] {
             touch(platform::TouchPhase::Ended, {260, 152});
         }},
        {"the bottom slider's bubble", [this] { player_->bottomViewSliderTouchBegain(); },
         [this] { player_->bottomViewSliderTouchEnd(); }},
    };
    for (auto& c : cases) {
        c.open();
        EXPECT_TRUE(player_->pauseButton()->isHidden()) << c.what << " lies over the pause mark";
        c.close();
        ASSERT_TRUE(waitForState(VideoPlayer::kPaused)) << c.what;
        EXPECT_FALSE(player_->pauseButton()->isHidden()) << "the pause mark is back once " << c.what << " closed";
    }
}

TEST_F(FullScreenIdleTest, AVerticalDragChangesTheVolumeAndTheSliderFollows) {
    auto music = platform::MusicPlayerController::applicationMusicPlayer();
    const float processVolume = music->volume();  // the process keeps it across tests
    music->setVolume(0.3f);
    drag({300, 250}, {302, 90});  // 160 points up
    EXPECT_EQ(player_->fullScreenDragView()->type(), VQFullScreenDragView::kVolume);
    EXPECT_NEAR(music->volume(), 0.8, 1e-5);
    EXPECT_NEAR(player_->fullScreenVolume()->volumeSlider()->value(), 0.8, 1e-5);
    drag({300, 50}, {300, 310});  // 260 points down: below 0, which the platform holds at 0
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_EQ(player_->fullScreenVolume()->volumeImageView()->image(), platform::imageNamed("volume_ic_mute"));
    music->setVolume(processVolume);
}

TEST_F(FullScreenIdleTest, DuringAnAdEveryDragChangesTheVolume) {
    player_->fullScreenDragView()->setIsallowSeek(false);
    const double before = engine_->currentPlaybackTime();
    drag({100, 150}, {400, 150});
    EXPECT_EQ(player_->fullScreenDragView()->type(), VQFullScreenDragView::kVolume);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_LT(engine_->currentPlaybackTime(), before + 1);
}

TEST_F(FullScreenIdleTest, ThePanelKeepsItsPagesAndResumesOnlyWhatPlayedBefore) {
    player_->relatedViewAction(nullptr);
    auto panel = player_->fullScreenRightPanelView();
    auto related = panel->fullScreenRelateView();
    ASSERT_TRUE(related);
    EXPECT_EQ(related->frame(), (platform::Rect{95, 0, 473, 320}));
    EXPECT_EQ(player_->fullScreenRightView()->frame().x(), 44);
    EXPECT_TRUE(board()->isPlayState());
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    player_->detailViewAction(nullptr);  // switches the page, keeps what was recorded
    EXPECT_TRUE(board()->isPlayState());
    EXPECT_FALSE(related->superview());
    player_->relatedViewAction(nullptr);
    EXPECT_EQ(panel->fullScreenRelateView(), related) << "made once";
    EXPECT_EQ(related->videoRelatedView()->scrollCount(), 2);
    EXPECT_EQ(player_->fullScreenRightView()->relatedVideoButton()->tag(), VQFullScreenRightView::kOpen);
    EXPECT_EQ(player_->fullScreenRightView()->detailButton()->tag(), VQFullScreenRightView::kClosed);
    player_->relatedViewAction(nullptr);  // closes
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(player_->fullScreenRightView()->frame().x(), 517);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);

    engine_->pause();
    player_->detailViewAction(nullptr);
    EXPECT_FALSE(board()->isPlayState());
    player_->hiddenRightPanelAction(nullptr);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused) << "it was paused before the panel opened";
}

}  // namespace
}  // namespace tavo::testing
