// The embedded player's finger on the picture (seek sideways, volume up and down, a tap
// toggles the panels), its progress slider with the share of the duration it shows, and
// the seeks they make.
#include <cmath>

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
constexpr const char* kNone = "none";
constexpr const char* kHorizontal = "horizontal";
constexpr const char* kVertical = "vertical";
}  // namespace

std::int64_t PlayerContainer::durationSeconds() const {
    auto video = playingVideo();
    if (!video || !video->duration()) return 0;
    return integerValueOfText(*video->duration()) / 1000;
}

void PlayerContainer::initSlider() {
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
    isPlayerTouched_ = true;
    beginP_ = touches.front()->locationInView(this);
    touchOritation_ = kNone;
}

void PlayerContainer::touchesMoved(const TouchSet& touches, const Event&) {
    Point p = touches.front()->locationInView(this);
    double dx = std::abs(p.x - beginP_.x), dy = std::abs(p.y - beginP_.y);
    auto state = engine_->state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) return;
    if (touchOritation_ == kNone) {
        if (dx >= kDirectionThreshold) touchOritation_ = engine_->checkIsHaveAd() ? kVertical : kHorizontal;
        if (dy >= kDirectionThreshold) touchOritation_ = kVertical;
    }
    if (touchOritation_ == kHorizontal) {
        if (moveP_.x == 0) moveP_.x = beginP_.x;
        sliderValueChangedByTouch(p.x - moveP_.x);
    } else if (touchOritation_ == kVertical) {
        if (moveP_.y == 0) moveP_.y = beginP_.y;
        voiceChangedByTouch(moveP_.y - p.y);
    }
    moveP_ = p;
}

void PlayerContainer::touchesEnded(const TouchSet& touches, const Event&) {
    isPlayerTouched_ = false;
    const Touch& touch = *touches.front();
    Point p = touch.locationInView(this);
    if (touchOritation_ == kNone) {
        auto touched = touch.view();
        if (touched && (touched == bars_.top() || touched == bars_.bottom())) return;
        if (bars_.top() && bars_.top()->frame().y() < 0)
            showControlPanel();
        else
            hideControlPanel();
    } else if (touchOritation_ == kVertical) {
        voiceChangedByTouch(moveP_.y - p.y);
    } else if (touchOritation_ == kHorizontal) {
        sliderValueChangedByTouch(p.x - moveP_.x);
        sliderValueChanged();
    }
    beginP_ = {0, 0};
    moveP_ = {0, 0};
    if (oldState_ == VideoPlayer::kPaused) playButtons_.setLargeHidden(false);
}

void PlayerContainer::touchesCancelled(const TouchSet& touches, const Event& event) { touchesEnded(touches, event); }

void PlayerContainer::pauseForSeek() {
    if (engine_->state() != VideoPlayer::kPlaying) return;
    engine_->pause();
    oldState_ = VideoPlayer::kPlaying;
}

void PlayerContainer::sliderValueChangedByTouch(double offset) {
    double width = bounds().width();
    if (width > 0) slider()->setValue(slider()->value() + offset / width);
    pauseForSeek();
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
    music->setVolume(float(music->volume() + offset / width));
}

void PlayerContainer::sliderDraged() {
    auto state = engine_->state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) {
        slider()->setValue(0);
        return;
    }
    pauseForSeek();
    autoHideControlPanel();
    playButtons_.setLargeHidden(true);
    seekBadge_.setHidden(false);
    updateSlideTime();
    seekBadge_.showArrows(slider()->value() - oldSliderValue_ < 0);
    oldSliderValue_ = float(slider()->value());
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
    double target = durationMs * 0.001 * slider()->value();
    if (double(durationSeconds()) <= target + kSeekEndMargin) {
        engine_->playerItemDidReachEnd(false);
        return;
    }
    engine_->setCurrentPlaybackTime(target);
    if (oldState_ == VideoPlayer::kPlaying) engine_->play();
    if (oldState_ == VideoPlayer::kPaused) playButtons_.setLargeHidden(false);
    autoHideControlPanel();
}

void PlayerContainer::dealSeekEnd() {
    if (!isPlayerTouched_) return;
    isPlayerTouched_ = false;
    sliderValueChanged();
}

}  // namespace tavo
