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

double PlayerContainer::shareOfDuration(double seconds) const {
    std::int64_t duration = durationSeconds();
    // A clip under one second has no whole second to divide by: it shows no progress.
    if (duration <= 0 || !std::isfinite(seconds)) return 0;
    return seconds / double(duration);
}

void PlayerContainer::initSlider() {
    double height = bottomPanel_ ? bottomPanel_->frame().height() : 44;
    slider_ = make<CustomSlider>(Rect{34, 5, 244, height});
    slider_->setShowCache(true);
    slider_->setCacheValue(0);
    if (bottomPanel_) {
        if (fullscreenButton_ && fullscreenButton_->superview() == bottomPanel_)
            bottomPanel_->insertSubviewBelow(slider_, fullscreenButton_.get());
        else
            bottomPanel_->addSubview(slider_);
    }
    auto weak = weakFromThis<PlayerContainer>();
    slider_->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->sliderValueChanged();
        },
        ControlEventValueChanged);
    slider_->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->sliderDraged();
        },
        ControlEventTouchDragInside);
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
        if (touched && (touched == topPanel_ || touched == bottomPanel_)) return;
        if (topPanel_ && topPanel_->frame().y() < 0)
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
    if (oldState_ == VideoPlayer::kPaused && largePlayButton_) largePlayButton_->setHidden(false);
}

void PlayerContainer::touchesCancelled(const TouchSet& touches, const Event& event) { touchesEnded(touches, event); }

void PlayerContainer::pauseForSeek() {
    if (engine_->state() != VideoPlayer::kPlaying) return;
    engine_->pause();
    oldState_ = VideoPlayer::kPlaying;
}

void PlayerContainer::sliderValueChangedByTouch(double offset) {
    double width = bounds().width();
    if (width > 0) slider_->setValue(slider_->value() + offset / width);
    pauseForSeek();
    seekBadge_.showArrows(offset < 0);
    seekBadge_.setHidden(false);
    if (largePlayButton_) largePlayButton_->setHidden(true);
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
        slider_->setValue(0);
        return;
    }
    pauseForSeek();
    autoHideControlPanel();
    if (largePlayButton_) largePlayButton_->setHidden(true);
    seekBadge_.setHidden(false);
    updateSlideTime();
    seekBadge_.showArrows(slider_->value() - oldSliderValue_ < 0);
    oldSliderValue_ = float(slider_->value());
}

void PlayerContainer::updateSlideTime() {
    std::string text = Tools::formatTime(std::int64_t(slider_->value() * double(durationSeconds())));
    if (currentTimeLabel_) currentTimeLabel_->setText(text);
    seekBadge_.setTime(text);
}

void PlayerContainer::sliderValueChanged() {
    seekBadge_.setHidden(true);
    auto video = playingVideo();
    double durationMs = video && video->duration() ? double(integerValueOfText(*video->duration())) : 0;
    double target = durationMs * 0.001 * slider_->value();
    if (double(durationSeconds()) <= target + kSeekEndMargin) {
        engine_->playerItemDidReachEnd(false);
        return;
    }
    engine_->setCurrentPlaybackTime(target);
    if (oldState_ == VideoPlayer::kPlaying) engine_->play();
    if (oldState_ == VideoPlayer::kPaused && largePlayButton_) largePlayButton_->setHidden(false);
    autoHideControlPanel();
}

void PlayerContainer::dealSeekEnd() {
    if (!isPlayerTouched_) return;
    isPlayerTouched_ = false;
    sliderValueChanged();
}

}  // namespace tavo
