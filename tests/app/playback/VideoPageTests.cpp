// The video page: its orientation rules and the hand-over to full screen, the tool bar's
// readiness, the ways out, and the flag board the players share.

#include <gtest/gtest.h>

#include "app/playback/PlayerContainer.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VideoDetailVCToolBar.h"
#include "app/player/AVPlayerView.h"
#include "platform/ui/NavigationController.h"
#include "server/Fault.h"
#include "tests/app/playback/VideoPageTestWorld.h"

namespace tavo::testing {
namespace {

using platform::InterfaceOrientation;

class VideoPageScreenTest : public VideoPageTest {
protected:
    // The page pushed on a navigation controller at the window's root, its play
    // information held back so nothing plays.
    std::shared_ptr<VideoDetailViewController> pushPage() {
        server_->faults().setForPath("/mobile/", server::Fault::delay(30).times(1));
        openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
        navigation_ = platform::make<platform::NavigationController>(platform::make<platform::ViewController>());
        window_->setRootViewController(navigation_);
        auto page = platform::make<VideoDetailViewController>();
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
    auto page = platform::make<VideoDetailViewController>();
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
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto host = platform::make<platform::ViewController>();
    navigation_ = platform::make<platform::NavigationController>(host);
    window_->setRootViewController(navigation_);
    auto other = platform::make<platform::ViewController>();
    navigation_->pushViewController(other, false);
    auto page = platform::make<VideoDetailViewController>();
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

}  // namespace
}  // namespace tavo::testing
