/*
 * Turns finger moves on the picture and moves of the progress slider into seeks, volume changes
 * and panel toggles. Both ways of seeking share one path: each move pauses playback through the
 * hold and previews the time in the label and the badge, and sliderValueChanged then applies the
 * slider's value to the engine once. touch_ carries the finger's last point and settled direction
 * from touchesBegan through touchesMoved to touchesEnded. initSlider has to run before a seek,
 * since the slider is dereferenced without a check.
 */
#include "app/playback/PlayerGestures.h"

#include "app/playback/CustomSlider.h"
#include "app/playback/PlayerBars.h"
#include "app/playback/PlayerPlayButtons.h"
#include "app/playback/PlayerPlaybackHold.h"
#include "app/playback/PlayerProgress.h"
#include "app/playback/PlayerSeekBadge.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/media/MusicPlayerController.h"

namespace tavo {

using namespace platform;

namespace {
constexpr const char* kNone = PlayerTouchState::kNone;
constexpr const char* kHorizontal = PlayerTouchState::kHorizontal;
constexpr const char* kVertical = PlayerTouchState::kVertical;
}  // namespace

PlayerGestures::PlayerGestures(View& surface, PlayerGesturesHost& host, std::shared_ptr<VideoPlayer> engine,
                               Parts parts)
    : surface_(surface), host_(host), engine_(std::move(engine)), parts_(parts) {}

// Integer division drops the rest of the second, so 90500 ms gives 90. A missing video or duration
// gives 0, which sliderValueChanged treats as the end.
std::int64_t PlayerGestures::durationSeconds() const {
    auto video = engine_->playingVideo();
    if (!video || !video->duration()) return 0;
    return integerValueOfText(*video->duration()) / 1000;
}

void PlayerGestures::initSlider(std::weak_ptr<const void> owner) {
    // Both callbacks capture this, so they lock owner before touching a member; once the player is
    // gone they do nothing.
    parts_.progress.buildSlider(parts_.bars.bottom(), parts_.bars.fullscreenButton().get(), &surface_,
                                {[this, owner] {
                                     if (owner.lock()) sliderValueChanged();
                                 },
                                 [this, owner] {
                                     if (owner.lock()) sliderDraged();
                                 }});
}

void PlayerGestures::touchesBegan(const TouchSet& touches) {
    touch_.touched = true;
    touch_.begin = touches.front()->locationInView(&surface_);
    touch_.orientation = kNone;
}

void PlayerGestures::touchesMoved(const TouchSet& touches) {
    Point p = touches.front()->locationInView(&surface_);
    auto state = engine_->state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) return;
    // The direction is asked for on each move, and until one is settled the move changes neither
    // slider nor volume.
    touch_.settleDirection(p, kDirectionThreshold, engine_->checkIsHaveAd());
    if (touch_.orientation == kHorizontal) {
        // A zero coordinate stands for no earlier point, so the first step is measured from where
        // the finger went down.
        if (touch_.move.x == 0) touch_.move.x = touch_.begin.x;
        sliderValueChangedByTouch(p.x - touch_.move.x);
    } else if (touch_.orientation == kVertical) {
        if (touch_.move.y == 0) touch_.move.y = touch_.begin.y;
        voiceChangedByTouch(touch_.move.y - p.y);
    }
    // Each step is relative to the previous point, so the small offsets add up to the whole drag.
    touch_.move = p;
}

void PlayerGestures::touchesEnded(const TouchSet& touches) {
    touch_.touched = false;
    const Touch& touch = *touches.front();
    Point p = touch.locationInView(&surface_);
    if (touch_.orientation == kNone) {
        auto touched = touch.view();
        auto& bars = parts_.bars;
        // A tap on a bar itself must not toggle the panels.
        if (touched && (touched == bars.top() || touched == bars.bottom())) return;
        // A top bar with a negative y has been moved out above the picture, which is how hidden
        // panels are recognised.
        if (bars.top() && bars.top()->frame().y() < 0)
            host_.showControlPanel();
        else
            host_.hideControlPanel();
    } else if (touch_.orientation == kVertical) {
        voiceChangedByTouch(touch_.move.y - p.y);
    } else if (touch_.orientation == kHorizontal) {
        // The rest of the way since the last move is added before the slider's value is applied,
        // so the seek goes to where the finger was lifted.
        sliderValueChangedByTouch(p.x - touch_.move.x);
        sliderValueChanged();
    }
    touch_.begin = {0, 0};
    touch_.move = {0, 0};
    if (parts_.hold.state() == VideoPlayer::kPaused) parts_.playButtons.setLargeHidden(false);
}

void PlayerGestures::sliderValueChangedByTouch(double offset) {
    auto& slider = *parts_.progress.slider();
    double width = surface_.bounds().width();
    // A drag across the full width equals the whole duration: 80 points on a surface 320 wide move
    // the slider by 0.25. The check avoids dividing by zero before layout.
    if (width > 0) slider.setValue(slider.value() + offset / width);
    parts_.hold.hold();
    parts_.seekBadge.showArrows(offset < 0);
    parts_.seekBadge.setHidden(false);
    parts_.playButtons.setLargeHidden(true);
    updateSlideTime();
    host_.autoHideControlPanel();
}

void PlayerGestures::voiceChangedByTouch(double offset) {
    double width = surface_.bounds().width();
    if (width <= 0) return;
    auto music = MusicPlayerController::applicationMusicPlayer();
    // Volume is scaled by the width too, although the finger moves vertically: 32 points up on a
    // width of 320 add 0.1.
    music->setVolume(float(music->volume() + offset / width));
}

void PlayerGestures::sliderDraged() {
    auto& slider = *parts_.progress.slider();
    auto state = engine_->state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) {
        // With nothing playing or paused there is no position to seek to, so the slider goes back
        // to the start.
        slider.setValue(0);
        return;
    }
    parts_.hold.hold();
    host_.autoHideControlPanel();
    parts_.playButtons.setLargeHidden(true);
    parts_.seekBadge.setHidden(false);
    updateSlideTime();
    // The slider reports no offset, so the direction comes from its previous value: going from
    // 0.40 to 0.35 is negative and passes true, as a leftward finger drag does.
    parts_.seekBadge.showArrows(slider.value() - touch_.oldSliderValue < 0);
    touch_.oldSliderValue = float(slider.value());
}

void PlayerGestures::updateSlideTime() {
    double share = parts_.progress.slider()->value();
    // The preview uses whole seconds: a share of 0.5 of 125 s is 62.5 and shows as 62.
    std::string text = Tools::formatTime(std::int64_t(share * double(durationSeconds())));
    parts_.progress.setCurrentText(text);
    parts_.seekBadge.setTime(text);
}

void PlayerGestures::sliderValueChanged() {
    parts_.seekBadge.setHidden(true);
    auto video = engine_->playingVideo();
    double durationMs = video && video->duration() ? double(integerValueOfText(*video->duration())) : 0;
    double target = durationMs * 0.001 * parts_.progress.slider()->value();
    // A target within a second of the end counts as finished. For 100500 ms at 0.99 the target is
    // 99.495 s, and 100 <= 100.495 ends the video instead of seeking.
    if (double(durationSeconds()) <= target + kSeekEndMargin) {
        engine_->playerItemDidReachEnd(false);
        return;
    }
    engine_->setCurrentPlaybackTime(target);
    // Playback resumes only after the new time is set, and only if it was playing when the hold
    // began.
    parts_.hold.release();
    if (parts_.hold.state() == VideoPlayer::kPaused) parts_.playButtons.setLargeHidden(false);
    host_.autoHideControlPanel();
}

void PlayerGestures::dealSeekEnd() {
    if (!touch_.touched) return;
    // Cleared before the seek, so another call before the next touchesBegan returns at once.
    touch_.touched = false;
    sliderValueChanged();
}

}  // namespace tavo
