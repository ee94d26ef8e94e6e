// Clicks on the controls of the embedded and the full-screen player as a user makes them:
// mouse presses and releases through the SDL window in a virtual X display, while the video
// plays and while it is paused, the press and the release in separate frames or in one, on
// an idle main thread and on a busy one whose work lasts past the moment the panels hide.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenDragView.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/services/StorageTools.h"
#include "platform/backend/SdlBackend.h"
#include "platform/graphics/BundleImages.h"
#include "server/StandInServer.h"
#include "tests/app/playback/FullScreenTestWorld.h"
#include "tests/app/playback/VideoPageTestWorld.h"
#include "tests/support/TransfersSettled.h"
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

// The full-screen player, signed in as the stand-in's demo account, over one of the
// stand-in's catalogue videos: the site keeps a favourite only of a video it knows. The
// video offers no download, which the download button says.
class FullScreenClickTest : public WindowClicks<FullScreenTest> {
protected:
    // Landscape points: the centres of the buttons' pictures.
    static constexpr Point kPlay{26, 301}, kQuality{430, 301}, kPraise{487, 301}, kFavourite{539, 301};
    static constexpr Point kDownload{493, 20}, kShare{543, 20}, kDetails{542, 122}, kRelated{542, 182};

    // A button of the bars or the side column, clicked while the video plays, is paused, or
    // both, and what its one action leaves.
    struct BarButton {
        const char* name;
        Point at;  // landscape points
        std::vector<bool> paused;
        std::function<bool()> acted;
    };
    std::vector<BarButton> barButtons() {
        const std::vector<bool> both{false, true};
        auto panelOpen = [this] {
            const bool open = player_->fullScreenRightPanelView()->superview() != nullptr;
            player_->hiddenRightPanelAction(nullptr);
            return open;
        };
        return {
            {"quality", kQuality, both, [this] { return board()->isQualityViewShow(); }},
            {"pause", kPlay, {false}, [this] { return engine_->state() == VideoPlayer::kPaused; }},
            {"play", kPlay, {true}, [this] { return engine_->state() == VideoPlayer::kPlaying; }},
            {"favourite", kFavourite, both, [this] { return favouriteTaken(toastOfTheClick()); }},
            {"praise", kPraise, both, [this] { return board()->isPrase(); }},
            {"download", kDownload, both, [this] { return toastOfTheClick() == "此视频暂不提供缓存"; }},
            {"share", kShare, both, [this] { return PlayingVideoShare::closePanelOver(*player_); }},
            {"details", kDetails, both, panelOpen},
            {"related", kRelated, both, panelOpen},
        };
    }
    static std::string stateName(const BarButton& button, bool paused) {
        return std::string(button.name) + (paused ? ", paused" : ", playing");
    }

    void openSignedIn() {
        flvid_ = server_->site().catalogue().channelVideos("1", "").front();
        account_ = server::StandInServer::demoAccount();
        StorageTools::saveValueWithKey("user_hex", platform::Value(server_->site().accounts().userHexOf(account_)));
        ASSERT_NO_FATAL_FAILURE(playOnThePage({fileEntry("vga"), fileEntry("qvga")}, flvid_, {{"m_download", "n"}}));
        openPlayer();
        ASSERT_NO_FATAL_FAILURE(openWindow());
        backend_->pumpOnce(0);  // the window turns with the landscape player
    }
    // The video playing or paused as when its play began: neither praised nor a favourite,
    // here or at the site; the bars shown, then idle until all but the last moment before
    // they hide (the tick before the one that hides them, then that second but for half the
    // busy work and a frame or so).
    void atTheBarsLastMoment(bool paused, const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(playFromNearTheStart(paused)) << name;
        server_->site().userLists().deleteCollections(account_, {flvid_});
        board()->setIsPrase(false);
        board()->setIsCollect(false);
        player_->fullScreenBottomView()->viewDidAppear();
        player_->showAllView();
        board()->setTime(0);
        for (int step = 0; step < 200 && board()->time() < VQFullScreenDragView::kHideCount; ++step)
            platform::RunLoop::main().advance(0.05);
        ASSERT_EQ(board()->time(), VQFullScreenDragView::kHideCount) << name;
        platform::RunLoop::main().advance(VQFullScreenDragView::kTimerInterval - 0.05 - kBusyWork / 2);
        backend_->pumpOnce(0);
        ASSERT_TRUE(barsShown()) << name;
        toastsBefore_ = toasts_.size();
    }
    // The toast of the last click, once the answer of the request it sent, if any, is in.
    // The app's clock stands meanwhile, so that the bars' idle count does not move on.
    std::string toastOfTheClick() {
        EXPECT_TRUE(settleTransfers());
        return toasts_.size() > toastsBefore_ ? toasts_.back() : "";
    }
    // A click on ♥ took: the site holds the video among the account's favourites, the heart
    // shows it, and the toast says so ("收藏成功", or, when this play made it one already,
    // that it is one).
    bool favouriteTaken(const std::string& toast) {
        const auto collected = server_->site().userLists().collections(account_);
        return std::find(collected.begin(), collected.end(), flvid_) != collected.end() &&
               player_->fullScreenBottomView()->favButton()->imageForState(platform::ControlStateNormal) ==
                   platform::imageNamed(fullscreen::kCollected) &&
               (toast == "收藏成功" || toast == "忘记了吗？你已经收藏过咯。");
    }

    std::string flvid_, account_;
    std::size_t toastsBefore_ = 0;  // toasts before the last click
};

// Each button of the bars and the side column, clicked at the last moment before the bars
// hide on the gesture layer's one-second tick once idle for five.
TEST_F(FullScreenClickTest, TheBarsButtonsTakeEachClickOnceWhilePlayingAndPausedInOneFrameOrTwoOnABusyThread) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    for (const auto& button : barButtons()) {
        for (bool paused : button.paused) {
            for (bool oneFrame : {false, true}) {
                for (bool busy : {false, true}) {
                    // The picker opens only over shown bars: when the press is read in the
                    // frame the hide fell due in, the bars go before a release read a frame
                    // later, the finger still down, and that click is not one made on shown
                    // bars.
                    if (busy && !oneFrame && std::string_view(button.name) == "quality") continue;
                    const std::string name = caseName(stateName(button, paused).c_str(), oneFrame, busy);
                    ASSERT_NO_FATAL_FAILURE(atTheBarsLastMoment(paused, name));
                    click(button.at, oneFrame, busy);
                    EXPECT_TRUE(button.acted()) << name << ": state " << engine_->state();
                    if (auto picker = player_->fullScreenQualityView(); picker && picker->superview())
                        picker->removeView(picker->vgaButton().get());
                }
            }
        }
    }
    engine_->stop();
}

// A user working the bars keeps them up: each press on one of their buttons restarts their
// idle count, as any touch on a bar does, so a click on ♥ a few seconds after the last
// press, past the bars' first six seconds, still finds the bars where the user sees them,
// rather than the gesture layer beneath, whose tap would only bring them back.
TEST_F(FullScreenClickTest, APressOnTheBarsKeepsThemUpSoTheFavouriteTakesTheNextClickWhilePlayingAndPaused) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    const std::set<std::string> onTheBars{"pause", "play", "favourite", "praise", "download"};
    for (const auto& button : barButtons()) {
        if (!onTheBars.contains(button.name)) continue;  // the others open what covers the bars
        for (bool paused : button.paused) {
            const std::string name = stateName(button, paused);
            ASSERT_NO_FATAL_FAILURE(atTheBarsLastMoment(paused, name));
            click(button.at, false, false);
            EXPECT_TRUE(button.acted()) << name;
            // Past the tick that would have hidden the bars, had the press not restarted
            // their count, and a second more.
            platform::RunLoop::main().advance(2 * VQFullScreenDragView::kTimerInterval);
            backend_->pumpOnce(0);
            EXPECT_TRUE(barsShown()) << name << ": the bars hid as if the press had not been made";
            toastsBefore_ = toasts_.size();
            click(kFavourite, false, false);
            const std::string toast = toastOfTheClick();
            EXPECT_TRUE(favouriteTaken(toast)) << name << ": toast \"" << toast << "\"";
        }
    }
    engine_->stop();
}

}  // namespace
}  // namespace tavo::testing
