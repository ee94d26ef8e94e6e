// The embedded player's finger on the picture (seek sideways, volume up and down, a tap
// toggles the panels), its progress slider with the share of the duration it shows, and
// the seeks they make.

#include "app/playback/CustomSlider.h"
#include "app/playback/PlayerContainer.h"
#include "app/player/PlayListManager.h"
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

// The duration is text in milliseconds, cut to whole seconds: "125900" gives 125. No video or no
// duration gives 0.
std::int64_t PlayerContainer::durationSeconds() const {
    auto video = playingVideo();
    if (!video || !video->duration()) return 0;
    return integerValueOfText(*video->duration()) / 1000;
}

void PlayerContainer::initSlider() {
    // The callbacks take a weak pointer because the player itself holds the slider; a strong one
    // could keep both alive for good.
    auto weak = weakFromThis<PlayerContainer>();
    progress_.buildSlider(bars_.bottom(), bars_.fullscreenButton().get(), this,
                          {[weak] {
                               if (auto self = weak.lock()) self->sliderValueChanged();
                           },
                           [weak] {
                               if (auto self = weak.lock()) self->sliderDraged();
                           }});
}

void PlayerContainer::touchesBegan(const TouchSet& touches, const Event&) {
    touch_.touched = true;
    touch_.begin = touches.front()->locationInView(this);
    touch_.orientation = kNone;
}

void PlayerContainer::touchesMoved(const TouchSet& touches, const Event&) {
    Point p = touches.front()->locationInView(this);
    auto state = engine_->state();
    // Outside playing and paused no direction is settled, so a drag made wholly in such a state
    // ends as a tap.
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) return;
    touch_.settleDirection(p, kDirectionThreshold, engine_->checkIsHaveAd());
    if (touch_.orientation == kHorizontal) {
        // Zero means no move recorded yet, so the first step counts from where the finger landed.
        // Begin at 100 and move to 112, then 120: the offsets are 12 and 8.
        if (touch_.move.x == 0) touch_.move.x = touch_.begin.x;
        sliderValueChangedByTouch(p.x - touch_.move.x);
    } else if (touch_.orientation == kVertical) {
        if (touch_.move.y == 0) touch_.move.y = touch_.begin.y;
        // View y grows downwards, so the difference is taken the other way round to make an upward
        // finger raise the volume.
        voiceChangedByTouch(touch_.move.y - p.y);
    }
    touch_.move = p;
}

void PlayerContainer::touchesEnded(const TouchSet& touches, const Event&) {
    touch_.touched = false;
    const Touch& touch = *touches.front();
    Point p = touch.locationInView(this);
    if (touch_.orientation == kNone) {
        auto touched = touch.view();
        // A tap on a panel's own area must not toggle the panels.
        if (touched && (touched == bars_.top() || touched == bars_.bottom())) return;
        // hide() parks the top panel above the edge, so a negative y means the panels are away.
        if (bars_.top() && bars_.top()->frame().y() < 0)
            showControlPanel();
        else
            hideControlPanel();
    } else if (touch_.orientation == kVertical) {
        voiceChangedByTouch(touch_.move.y - p.y);
    } else if (touch_.orientation == kHorizontal) {
        sliderValueChangedByTouch(p.x - touch_.move.x);
        // The last bit of travel has to reach the slider before this seeks to the slider's value.
        sliderValueChanged();
    }
    // Back to zero, which touchesMoved reads as no move yet; a stale point would make the next
    // drag jump.
    touch_.begin = {0, 0};
    touch_.move = {0, 0};
    if (hold_.state() == VideoPlayer::kPaused) playButtons_.setLargeHidden(false);
}

void PlayerContainer::touchesCancelled(const TouchSet& touches, const Event& event) { touchesEnded(touches, event); }

void PlayerContainer::sliderValueChangedByTouch(double offset) {
    double width = bounds().width();
    // The slider holds a share of the duration and the player's full width is the whole of it: 32
    // points on 320 add 0.1, which is 60 s of a 600 s video.
    if (width > 0) slider()->setValue(slider()->value() + offset / width);
    hold_.hold();
    seekBadge_.showArrows(offset < 0);
    seekBadge_.setHidden(false);
    playButtons_.setLargeHidden(true);
    updateSlideTime();
    autoHideControlPanel();
}

void PlayerContainer::voiceChangedByTouch(double offset) {
    double width = bounds().width();
    if (width <= 0) return;
    auto music = MusicPlayerController::applicationMusicPlayer();
    // Vertical travel is also divided by the width, so a swipe over the full 180 points of a
    // 320-point wide player changes the volume by about 0.56.
    music->setVolume(float(music->volume() + offset / width));
}

void PlayerContainer::sliderDraged() {
    auto state = engine_->state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) {
        // With nothing to seek in, the knob goes back to the start.
        slider()->setValue(0);
        return;
    }
    hold_.hold();
    autoHideControlPanel();
    playButtons_.setLargeHidden(true);
    seekBadge_.setHidden(false);
    updateSlideTime();
    // The arrow follows the change since the previous drag callback, so the old value may be
    // overwritten only after this.
    seekBadge_.showArrows(slider()->value() - touch_.oldSliderValue < 0);
    touch_.oldSliderValue = float(slider()->value());
}

void PlayerContainer::updateSlideTime() {
    std::string text = Tools::formatTime(std::int64_t(slider()->value() * double(durationSeconds())));
    progress_.setCurrentText(text);
    seekBadge_.setTime(text);
}

void PlayerContainer::sliderValueChanged() {
    seekBadge_.setHidden(true);
    auto video = playingVideo();
    double durationMs = video && video->duration() ? double(integerValueOfText(*video->duration())) : 0;
    // The target keeps the milliseconds that durationSeconds() drops: 125900 ms at 0.5 gives 62.95
    // s. At a full slider the target is 125.9 against 125, so it counts as the end.
    double target = durationMs * 0.001 * slider()->value();
    if (double(durationSeconds()) <= target + kSeekEndMargin) {
        engine_->playerItemDidReachEnd(false);
        return;
    }
    engine_->setCurrentPlaybackTime(target);
    hold_.release();
    if (hold_.state() == VideoPlayer::kPaused) playButtons_.setLargeHidden(false);
    autoHideControlPanel();
}

void PlayerContainer::dealSeekEnd() {
    // Clearing the flag makes a second call do nothing until a new touch begins.
    if (!touch_.touched) return;
    touch_.touched = false;
    sliderValueChanged();
}

}  // namespace tavo
