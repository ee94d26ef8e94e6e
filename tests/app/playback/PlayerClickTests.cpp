// Clicks on the embedded player's controls as a user makes them: mouse presses and
// releases through the SDL window in a virtual X display, while the video plays and while
// it is paused, the press and the release in separate frames or in one, on an idle main
// thread and on a busy one whose work lasts past the moment the panels hide themselves.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/SdlBackend.h"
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

class PlayerClickTest : public VideoPageTest {
protected:
    void TearDown() override {
        backend_.reset();
        VideoPageTest::TearDown();
    }

    std::size_t pageCalls(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& call : page_->calls) n += call == name;
        return n;
    }
    // The video playing, or paused, with the panels just shown.
    void bringTo(bool paused) {
        if (engine_->state() != VideoPlayer::kPlaying) {
            engine_->play();
            ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
        }
        if (paused) engine_->pause();
        player_->showControlPanel();
        backend_->pumpOnce(0);
    }
    // A click at `at` (screen points), its press and release read in one frame or each in
    // its own. On a busy main thread the click comes while the turn's work runs, and that
    // work lasts past the moment the panels hide.
    void click(Point at, bool oneFrame, bool busy) {
        auto press = [at, oneFrame] {
            pushMouse(SDL_MOUSEBUTTONDOWN, at);
            if (oneFrame) pushMouse(SDL_MOUSEBUTTONUP, at);
        };
        if (busy) {
            platform::RunLoop::main().post([this, press] {
                press();
                clock_->advance(kBusyWork);
            });
            backend_->pumpOnce(0);  // the work of this turn
        } else {
            press();
        }
        backend_->pumpOnce(0);
        if (!oneFrame) {
            clock_->advance(1.0 / 60);
            pushMouse(SDL_MOUSEBUTTONUP, at);
            backend_->pumpOnce(0);
        }
    }

    static constexpr double kBusyWork = 0.1;  // seconds, past the hide
    std::unique_ptr<platform::SdlBackend> backend_;
};

TEST_F(PlayerClickTest, EachControlTakesEachClickOnceWhilePlayingAndPausedInOneFrameOrTwoOnABusyThread) {
    if (!underXvfb()) {
        ASSERT_TRUE(haveXvfb()) << "xvfb-run is not installed (scripts/install-deps installs it)";
        EXPECT_EQ(runUnderXvfb("PlayerClickTest.*"), 0);
        return;
    }
    answerFor(kVideoId, answerWith({fileEntry("qvga")}, "8000"));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}, {"duration", "8000"}});
    showPlayer();
    backend_ = std::make_unique<platform::SdlBackend>(kScale);
    auto opened = backend_->open("player clicks");
    ASSERT_TRUE(opened) << opened.error().message;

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
                const std::string name = std::string(control.name) + (oneFrame ? ", one frame" : ", two frames") +
                                         (busy ? ", busy" : ", idle");
                ASSERT_NO_FATAL_FAILURE(bringTo(control.paused)) << name;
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

}  // namespace
}  // namespace tavo::testing
