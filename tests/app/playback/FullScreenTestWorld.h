#pragma once
// The full-screen player over the video page, in a 320 × 568 window drawn at scale 2: the
// process's engine plays a video of the stand-in server first, then the page hands it
// over. Touches are given in the player's own landscape points (what its screenshots
// show) and turned into the portrait window's, as a finger on the turned device would.

#include <memory>
#include <string>

#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/player/VQFullScreenActionManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayRotation.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/player/VideoPlayerTestWorld.h"

namespace tavo::testing {

class FullScreenTest : public VideoPlayerTest {
protected:
    void SetUp() override {
        VideoPlayerTest::SetUp();
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        // A page over an empty play list: each test opens its video itself.
        page_ = platform::make<VideoDetailViewController>(nullptr);
        window_->setRootViewController(page_);
        window_->makeKeyAndVisible();
        platform::RunLoop::main().drain();
    }
    void TearDown() override {
        if (player_ && player_->presentingViewController()) player_->backToLastVC(nullptr);
        player_.reset();
        window_->setHidden(true);
        window_.reset();
        page_.reset();
        platform::Application::shared().resetForTesting();
        VideoPlayerTest::TearDown();
    }

    static std::shared_ptr<VQFullScreenActionManager> board() { return VQFullScreenActionManager::sharedInstance(); }

    // The page's video plays (8 s, "vga" and "qvga" files) before the player opens: the
    // test's own video, or `flvid` with what `info` adds to its play information.
    void playOnThePage(platform::Array files = {fileEntry("vga"), fileEntry("qvga")},
                       const std::string& flvid = kVideoId, const platform::Dictionary& info = {}) {
        auto answer = answerWith(std::move(files));
        answer["info"].mutableDictionary().merge(info);
        answerFor(flvid, std::move(answer));
        openVideo({{"flvid", flvid}, {"title", "全屏测试视频"}, {"totaltime", "8000"}});
        engine_->play();
        ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
        ASSERT_TRUE(pump([&] { return engine_->currentPlaybackTime() >= 1; }));
    }
    // The page's entry: the player takes the engine over.
    void openPlayer() {
        player_ = VQFullScreenViewController::presentFromVideoPage(page_);
        platform::RunLoop::main().drain();
    }

    // Landscape points of the player to the portrait window, through the player's turn.
    static platform::Point onScreen(platform::Point landscape) {
        return platform::DisplayRotation::toScreen(landscape, platform::Screen::bounds().size,
                                                   platform::DisplayRotation::current());
    }
    void touch(platform::TouchPhase phase, platform::Point landscape) {
        platform::Window::sendScreenTouch(1, phase, onScreen(landscape));
    }
    void tap(platform::Point landscape) {
        touch(platform::TouchPhase::Began, landscape);
        touch(platform::TouchPhase::Ended, landscape);
    }
    void drag(platform::Point from, platform::Point to, int steps = 8) {
        touch(platform::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(platform::TouchPhase::Moved,
                  {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        touch(platform::TouchPhase::Ended, to);
    }
    // The app's own time only: the gesture layer's one-second ticks fire, media does not move.
    void tick(int seconds) {
        for (int i = 0; i < seconds; ++i) platform::RunLoop::main().advance(1.0);
    }
    bool barsShown() const { return player_->fullScreenBottomView()->frame().y() == 274; }

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VideoDetailViewController> page_;
    std::shared_ptr<VQFullScreenViewController> player_;
    platform::Renderer renderer_{platform::Size{320, 568}, 2};
};

}  // namespace tavo::testing
