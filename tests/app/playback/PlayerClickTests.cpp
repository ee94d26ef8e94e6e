// Clicks on the controls of the embedded and the full-screen player as a user makes them:
// mouse presses and releases through the SDL window in a virtual X display, while the video
// plays and while it is paused, the press and the release in separate frames or in one, on
// an idle main thread and on a busy one whose work lasts past the moment the panels hide.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "app/playback/VQFullScreenDragView.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "platform/backend/SdlBackend.h"
#include "tests/app/playback/FullScreenTestWorld.h"
#include "tests/app/playback/VideoPageTestWorld.h"
#include "tests/support/UnderXvfb.h"

namespace tavo::testing {
namespace {

using platform::Point;

constexpr double kScale = 2;  // window pixels a point: the player lies at the window's top left

void pushMouse(Uint32 type, Point at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(at.x * kScale);
    e.button.y = int(at.y * kScale);
    SDL_PushEvent(&e);
}

// Plays the engine's video from its start when it is not playing or has played half of it.
bool playingNearTheStart(VideoPlayer& engine, const std::function<bool(std::int32_t)>& waitForState) {
    const auto state = engine.state();
    if (state == VideoPlayer::kPaused && engine.currentPlaybackTime() <= 4) {
        engine.play();
    } else if (state != VideoPlayer::kPlaying || engine.currentPlaybackTime() > 4) {
        engine.stop();
        engine.play();
    }
    return waitForState(VideoPlayer::kPlaying);
}

// Clicks through the SDL window over either player's test world. Points are those of the
// picture the window shows (the turned one while the full-screen player shows).
template <class World>
class WindowClicks : public World {
protected:
    static constexpr double kBusyWork = 0.1;  // seconds: past the moment the panels hide

    void TearDown() override {
        backend_.reset();
        World::TearDown();
    }
    void openWindow() {
        backend_ = std::make_unique<platform::SdlBackend>(kScale);
        auto opened = backend_->open("player clicks");
        ASSERT_TRUE(opened) << opened.error().message;
    }
    // A click at `at`, its press and release read in one frame or each in its own. On a busy
    // main thread the click comes while the turn's work runs, and that work lasts past the
    // moment the panels hide.
    void click(Point at, bool oneFrame, bool busy) {
        auto press = [at, oneFrame] {
            pushMouse(SDL_MOUSEBUTTONDOWN, at);
            if (oneFrame) pushMouse(SDL_MOUSEBUTTONUP, at);
        };
        if (busy) {
            platform::RunLoop::main().post([this, press] {
                press();
                this->clock_->advance(kBusyWork);
            });
            backend_->pumpOnce(0);  // the work of this turn
        } else {
            press();
        }
        backend_->pumpOnce(0);
        if (!oneFrame) {
            this->clock_->advance(1.0 / 60);
            pushMouse(SDL_MOUSEBUTTONUP, at);
            backend_->pumpOnce(0);
        }
    }
    // The page's video playing from near its start (the stand-in's media lasts 8 s), or
    // paused.
    void playFromNearTheStart(bool paused) {
        ASSERT_TRUE(
            playingNearTheStart(*this->engine_, [this](std::int32_t state) { return this->waitForState(state); }));
        if (paused) this->engine_->pause();
    }
    static std::string caseName(const char* control, bool oneFrame, bool busy) {
        return std::string(control) + (oneFrame ? ", one frame" : ", two frames") + (busy ? ", busy" : ", idle");
    }

    std::unique_ptr<platform::SdlBackend> backend_;
};

class PlayerClickTest : public WindowClicks<VideoPageTest> {
protected:
    std::size_t pageCalls(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& call : page_->calls) n += call == name;
        return n;
    }
};

TEST_F(PlayerClickTest, EachControlTakesEachClickOnceWhilePlayingAndPausedInOneFrameOrTwoOnABusyThread) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    answerFor(kVideoId, answerWith({fileEntry("qvga")}, "8000"));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}, {"duration", "8000"}});
    showPlayer();
    ASSERT_NO_FATAL_FAILURE(openWindow());

    struct Control {
        const char* name;
        Point at;     // the centre of its picture, in screen points
        bool paused;  // in which state it shows
        std::function<std::size_t()> actions;
        std::function<bool()> acted;  // what its one action leaves
    };
    const std::vector<Control> controls = {
        {"full screen, playing", {299, 163}, false, [&] { return pageCalls("fullScreen"); }, nullptr},
        {"full screen, paused", {299, 163}, true, [&] { return pageCalls("fullScreen"); }, nullptr},
        {"back, playing", {303, 16}, false, [&] { return pageCalls("back"); }, nullptr},
        {"back, paused", {303, 16}, true, [&] { return pageCalls("back"); }, nullptr},
        {"pause", {17, 163}, false, nullptr, [&] { return engine_->state() == VideoPlayer::kPaused; }},
        {"play", {17, 163}, true, nullptr, [&] { return engine_->state() == VideoPlayer::kPlaying; }},
        {"large play symbol", {160, 90}, true, nullptr, [&] { return engine_->state() == VideoPlayer::kPlaying; }},
    };
    for (const auto& control : controls) {
        for (bool oneFrame : {false, true}) {
            for (bool busy : {false, true}) {
                const std::string name = caseName(control.name, oneFrame, busy);
                ASSERT_NO_FATAL_FAILURE(playFromNearTheStart(control.paused)) << name;
                player_->showControlPanel();
                backend_->pumpOnce(0);
                // The panels have shown all but the last moment before they hide.
                platform::RunLoop::main().advance(PlayerContainer::kAutoHideDelay - kBusyWork / 2);
                backend_->pumpOnce(0);
                const std::size_t before = control.actions ? control.actions() : 0;
                click(control.at, oneFrame, busy);
                if (control.actions)
                    EXPECT_EQ(control.actions(), before + 1) << name;
                else
                    EXPECT_TRUE(control.acted()) << name << ": state " << engine_->state();
            }
        }
    }
    engine_->stop();
}

class FullScreenClickTest : public WindowClicks<FullScreenTest> {};

// The full-screen player's bars hide on the gesture layer's one-second tick once they have
// been idle for five: its quality button (超清 and the others) and its play button.
TEST_F(FullScreenClickTest, TheBarsButtonsTakeEachClickOnceWhilePlayingAndPausedInOneFrameOrTwoOnABusyThread) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    ASSERT_NO_FATAL_FAILURE(playOnThePage());
    openPlayer();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    backend_->pumpOnce(0);  // the window turns with the landscape player

    auto pickerOpen = [&] { return board()->isQualityViewShow(); };
    struct Control {
        const char* name;
        Point at;  // landscape points
        bool paused;
        std::function<bool()> acted;
        // The picker opens only over shown bars: when the press is read in the frame the
        // hide fell due in, the bars go before a release read a frame later, the finger
        // still down, and that click is not one made on shown bars.
        bool opensOverShownBars;
    };
    const Control controls[] = {
        {"quality, playing", {430, 301}, false, pickerOpen, true},
        {"quality, paused", {430, 301}, true, pickerOpen, true},
        {"pause", {26, 301}, false, [&] { return engine_->state() == VideoPlayer::kPaused; }, false},
        {"play", {26, 301}, true, [&] { return engine_->state() == VideoPlayer::kPlaying; }, false},
    };
    for (const auto& control : controls) {
        for (bool oneFrame : {false, true}) {
            for (bool busy : {false, true}) {
                if (busy && !oneFrame && control.opensOverShownBars) continue;
                const std::string name = caseName(control.name, oneFrame, busy);
                ASSERT_NO_FATAL_FAILURE(playFromNearTheStart(control.paused)) << name;
                player_->showAllView();
                // Idle until the tick before the one that hides the bars, then all but the
                // last moment before it.
                board()->setTime(0);
                for (int step = 0; step < 200 && board()->time() < VQFullScreenDragView::kHideCount; ++step)
                    platform::RunLoop::main().advance(0.05);
                ASSERT_EQ(board()->time(), VQFullScreenDragView::kHideCount) << name;
                platform::RunLoop::main().advance(VQFullScreenDragView::kTimerInterval - 0.05 - kBusyWork / 2);
                backend_->pumpOnce(0);
                ASSERT_TRUE(barsShown()) << name;
                click(control.at, oneFrame, busy);
                EXPECT_TRUE(control.acted()) << name << ": state " << engine_->state();
                if (auto picker = player_->fullScreenQualityView(); picker && picker->superview())
                    picker->removeView(picker->vgaButton().get());
            }
        }
    }
    engine_->stop();
}

}  // namespace
}  // namespace tavo::testing
