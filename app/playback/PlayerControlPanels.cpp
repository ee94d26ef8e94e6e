/*
 * Slides the two panels in and out by moving their frames against the player's top and bottom
 * edges, with one timer to put them away. Showing arms that timer, and when it fires it hides the
 * panels, or arms itself again while the engine is still fetching or loading. The engine is
 * reached only through the two functions in Playback. Delayed calls are keyed by the address of a
 * member, so arming first cancels and at most one is pending.
 */
#include "app/playback/PlayerControlPanels.h"

#include "app/player/VideoPlayer.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using namespace platform;

PlayerControlPanels::PlayerControlPanels(std::shared_ptr<View> top, std::shared_ptr<View> bottom,
                                         std::shared_ptr<Button> playButton, double playerHeight, Playback playback)
    : top_(std::move(top)),
      bottom_(std::move(bottom)),
      playButton_(std::move(playButton)),
      playerHeight_(playerHeight),
      playback_(std::move(playback)) {}

PlayerControlPanels::~PlayerControlPanels() { cancelHide(); }

PlayerControlPanels::Playback PlayerControlPanels::following(std::shared_ptr<VideoPlayer> engine) {
    // Each function holds a share of the engine, so it stays alive as long as the panels can ask
    // it.
    return {[engine] { return engine->state(); }, [engine] { return engine->checkIsHaveAd(); }};
}

void PlayerControlPanels::show() {
    if (!top_ || !bottom_) return;
    // A finished hide leaves the top panel hidden, so it must be made visible before it slides in.
    top_->setHidden(false);
    auto state = playback_.state();
    View::animate(kAnimation, [&] {
        Rect top = top_->frame();
        top_->setFrame({top.x(), 0, top.width(), top.height()});
        // Only in these two states does the ad question decide which panels are visible.
        if (state == VideoPlayer::kPlaying || state == VideoPlayer::kPaused) {
            bool ad = playback_.adPlays();
            if (ad) top_->setHidden(true);
            bottom_->setHidden(ad);
        }
        Rect bottom = bottom_->frame();
        bottom_->setFrame({bottom.x(), playerHeight_ - bottom.height(), bottom.width(), bottom.height()});
        if (playButton_) {
            Rect play = playButton_->frame();
            playButton_->setFrame({play.x(), 0, play.width(), play.height()});
        }
    });
    scheduleHide();
}

void PlayerControlPanels::hide() {
    auto state = playback_.state();
    // Too early to hide: try again after another full delay, until the state moves on.
    if (state == VideoPlayer::kGettingUrl || state == VideoPlayer::kLoading) {
        scheduleHide();
        return;
    }
    if (!top_ || !bottom_) return;
    View::animate(
        kAnimation,
        [&] {
            Rect top = top_->frame();
            // A 40-point panel goes to y = -40, just out of sight, while the bottom one starts
            // where the player ends.
            top_->setFrame({top.x(), -top.height(), top.width(), top.height()});
            Rect bottom = bottom_->frame();
            bottom_->setFrame({bottom.x(), playerHeight_, bottom.width(), bottom.height()});
            if (playButton_ && state != VideoPlayer::kPaused) {
                Rect play = playButton_->frame();
                playButton_->setFrame({play.x(), 0, play.width(), play.height()});
            }
        },
        [weak = weakFromThis<PlayerControlPanels>()](bool) {
            // A panel that went out of sight is hidden, unless it came back.
            auto self = weak.lock();
            if (self && self->top_->frame().y() < 0) self->top_->setHidden(true);
        });
}

void PlayerControlPanels::scheduleHide() {
    // Dropping the old call restarts the count: shown at 0 s and used at 3 s, the panels go at 8
    // s.
    cancelHide();
    RunLoop::main().after(
        kAutoHideDelay,
        [weak = weakFromThis<PlayerControlPanels>()] {
            if (auto self = weak.lock()) self->hide();
        },
        &hideTimerTag_);
}

void PlayerControlPanels::cancelHide() { RunLoop::main().cancelDelayedCalls(&hideTimerTag_); }

}  // namespace tavo
