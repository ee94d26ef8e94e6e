/*
 * Turns a touch on the full-screen picture into a tap, a seek or a volume change, and runs the
 * timer that hides the bars. A touch starts undecided; once it leaves the tap radius, getType
 * fixes its kind for the rest of the gesture, and later moves go to the seek or the volume
 * handler. A seek is only previewed while the finger moves and reaches the engine when the touch
 * ends. The idle count and the dragging flag live on the shared action manager, not in this view.
 */
#include "app/playback/VQFullScreenDragView.h"

#include <algorithm>

#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VQFullScreenVolume.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/media/MusicPlayerController.h"

namespace tavo {
namespace {
std::shared_ptr<VQFullScreenActionManager> dragBoard() { return VQFullScreenActionManager::sharedInstance(); }
}  // namespace

// The run loop's timer repeats, so it has to be stopped when the view goes.
VQFullScreenDragView::~VQFullScreenDragView() { stopTimer(); }

void VQFullScreenDragView::assembleSubviews() {
    setBackgroundColor(platform::Color::clear());
    // The parts fill the 150 points exactly: margin 8, picture 28, label 78, picture 28, margin 8.
    timeView_ = platform::make<platform::View>(platform::Rect{0, 0, 150, 56});
    timeView_->setBackgroundColor(platform::Color::white(0, 0.6));
    timeView_->setCornerRadius(6);
    timeView_->setHidden(true);
    timeView_->setUserInteractionEnabled(false);
    leftImageView_ = platform::make<platform::ImageView>(platform::Rect{8, 14, 28, 28});
    rightImageView_ = platform::make<platform::ImageView>(platform::Rect{114, 14, 28, 28});
    timeLabel_ = platform::make<platform::Label>(platform::Rect{36, 0, 78, 56});
    timeLabel_->setFont(platform::Font::boldSystemFont(16));
    timeLabel_->setTextColor(platform::Color::whiteColor());
    timeLabel_->setTextAlignment(platform::TextAlignment::Center);
    timeLabel_->setBackgroundColor(platform::Color::clear());
    timeView_->addSubview(leftImageView_);
    timeView_->addSubview(timeLabel_);
    timeView_->addSubview(rightImageView_);
    addSubview(timeView_);
    showArrows(true);
}

void VQFullScreenDragView::layoutSubviews() {
    // The frame below is computed from timeView_, which is null until the subviews are assembled.
    assembleIfNeeded();
    const auto size = timeView_->bounds().size;
    // Centred, then raised by 20 points: in bounds of 568 by 320 the box lands at x = 209, y =
    // 112.
    timeView_->setFrame(
        {(bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2 - 20, size.width, size.height});
}

void VQFullScreenDragView::touchesBegan(const platform::TouchSet& touches, const platform::Event&) {
    dragBoard()->setIsDragPlayTimeSlider(true);
    startPoint_ = movePoint_ = lastPoint_ = touches.front()->locationInView(this);
    touching_ = true;
    // Volume changes are worked out from this value, so it must be taken before the first move.
    volumeAtStart_ = getmscVolume();
    type_ = kUndecided;
}

void VQFullScreenDragView::touchesMoved(const platform::TouchSet& touches, const platform::Event&) {
    const platform::Point p = touches.front()->locationInView(this);
    lastPoint_ = p;
    switch (type_) {
        // The move that settles the kind does nothing else; the preview or volume change begins
        // with the next one.
        case kUndecided: type_ = getType(p); break;
        case kSeek: moveHorizontalLabelView(p); break;
        case kVolume: moveVoiceChange(p); break;
        default: break;
    }
}

void VQFullScreenDragView::touchesEnded(const platform::TouchSet& touches, const platform::Event&) {
    touchEnded(touches.front()->locationInView(this));
}

void VQFullScreenDragView::dealSeekEnd() {
    // Ends a running touch at its last known point, for callers that have no end event to pass on.
    // Without a touch in progress it does nothing.
    if (touching_) touchEnded(lastPoint_);
}

void VQFullScreenDragView::touchEnded(platform::Point p) {
    touching_ = false;
    dragBoard()->setIsDragPlayTimeSlider(false);
    // Also reached when no move followed the decision, so playback paused by getType is still
    // taken care of. A volume drag needs no closing step.
    if (type_ == kSeek) {
        endHorizontalLabelView(p);
    } else if (type_ == kUndecided) {
        if (auto player = player_.lock()) player->hiddenAllView();
    }
}

int VQFullScreenDragView::getType(platform::Point p) {
    const double dx = std::abs(p.x - startPoint_.x), dy = std::abs(p.y - startPoint_.y);
    // Squares are compared, which saves the root. A touch that stays within the radius remains
    // undecided and counts as a tap when it ends.
    if (dx * dx + dy * dy <= kTapRadius * kTapRadius) return kUndecided;
    // With seeking disallowed, a sideways drag changes the volume too. An exact diagonal, dx equal
    // to dy, counts as a seek.
    if (!isallowSeek_ || dx < dy) return kVolume;
    auto engine = VideoPlayer::sharedInstance();
    // The state must be read before the pause; endHorizontalLabelView uses it to resume only what
    // was playing.
    isDragBeforePlaying_ = engine->state() == VideoPlayer::kPlaying;
    if (isDragBeforePlaying_) engine->pause();
    return kSeek;
}

double VQFullScreenDragView::getNowTime(double x) const {
    const double total = double(fullscreen::playingDurationSeconds());
    // A drag across the full width equals the whole duration. With 600 seconds in total and
    // playback at 100, a quarter of the width to the right gives 100 + 150 = 250. The result is
    // kept between 0 and the total.
    const double t = VideoPlayer::sharedInstance()->currentPlaybackTime() +
                     total * ((x - startPoint_.x) / fullscreen::landscapeWidth());
    return std::max(0.0, std::min(t, total));
}

void VQFullScreenDragView::showArrows(bool forward) {
    rightImageView_->setImage(platform::imageNamed(forward ? "ic_forward_present" : "ic_forward_normal"));
    leftImageView_->setImage(platform::imageNamed(forward ? "ic_reverse_normal" : "ic_reverse_present"));
}

void VQFullScreenDragView::moveHorizontalLabelView(platform::Point p) {
    assembleIfNeeded();
    timeView_->setHidden(false);
    if (auto player = player_.lock()) player->refreshPauseMark();
    const double t = getNowTime(p.x);
    // Only the labels follow the finger here; the engine's position stays put, which getNowTime
    // relies on as its base.
    if (auto bar = bottomView_.lock()) bar->freshDurationLabel(t);
    timeLabel_->setText(Tools::formatTime(std::int64_t(t)));
    // Compared with the previous move and not with the start, so the arrows turn as soon as the
    // finger reverses. An unchanged x shows the reverse arrow.
    showArrows(p.x > movePoint_.x);
    movePoint_ = p;
}

void VQFullScreenDragView::endHorizontalLabelView(platform::Point p) {
    assembleIfNeeded();
    timeView_->setHidden(true);
    if (auto player = player_.lock()) player->refreshPauseMark();
    const double t = getNowTime(p.x);
    auto engine = VideoPlayer::sharedInstance();
    // A target within the last second counts as the end: at 600 seconds in total, 599 or later
    // finishes the item instead of seeking, and playback is not resumed here.
    if (double(fullscreen::playingDurationSeconds()) <= t + 1) {
        engine->playerItemDidReachEnd(false);
        return;
    }
    engine->setCurrentPlaybackTime(t);
    if (isDragBeforePlaying_) engine->play();
}

void VQFullScreenDragView::moveVoiceChange(platform::Point p) {
    // y grows downwards, so moving up raises the volume. The distance is taken from the start of
    // the touch, so moves do not add up: from 0.4, a rise of a quarter of kHeight gives 0.65.
    platform::MusicPlayerController::applicationMusicPlayer()->setVolume(
        float((startPoint_.y - p.y) / fullscreen::kHeight) + volumeAtStart_);
    // Sets the volume bar from the player's volume as read back, not from the value computed
    // above.
    moveHorizontalVolume();
}

float VQFullScreenDragView::getmscVolume() {
    return platform::MusicPlayerController::applicationMusicPlayer()->volume();
}

void VQFullScreenDragView::appearOver(const std::shared_ptr<VQFullScreenBottomView>& bottom,
                                      const std::shared_ptr<VQFullScreenVolume>& volume,
                                      const std::shared_ptr<VQFullScreenViewController>& player) {
    setFrame({0, 0, fullscreen::landscapeWidth(), fullscreen::kHeight});
    setFullScreenBottomView(bottom);
    setFullScreenVolume(volume);
    setFullScreenViewController(player);
    setIsallowSeek(true);
    // Has to follow setFullScreenVolume, since without a volume view there is nothing to update.
    moveHorizontalVolume();
    viewAppear();
}

void VQFullScreenDragView::moveHorizontalVolume() {
    if (auto volume = volume_.lock()) volume->setSliderValue(getmscVolume());
}

// Changes the arrows and the text but not whether the box is visible.
void VQFullScreenDragView::freshTimeView(bool forward, double playTime) {
    assembleIfNeeded();
    showArrows(forward);
    timeLabel_->setText(Tools::formatTime(std::int64_t(playTime)));
}

void VQFullScreenDragView::startTimer() {
    // Stops an earlier timer first, so two never advance the count together.
    stopTimer();
    myTimer_ = platform::RunLoop::main().scheduleTimer(kTimerInterval, true,
                                                       [weak = weakFromThis<VQFullScreenDragView>()](platform::Timer&) {
                                                           // The weak reference keeps the timer from holding
                                                           // the view alive.
                                                           if (auto self = weak.lock()) self->autoHiddenView();
                                                       });
}

void VQFullScreenDragView::stopTimer() {
    if (myTimer_ && myTimer_->isValid()) myTimer_->invalidate();
    myTimer_.reset();
}

void VQFullScreenDragView::autoHiddenView() {
    auto flags = dragBoard();
    // Counts one step per tick and acts on the tick after kHideCount is reached. The test is for
    // equality, so the count must not be set above that value.
    if (flags->time() != kHideCount) {
        flags->setTime(flags->time() + 1);
        return;
    }
    if (flags->allViewCanAutoHidden())
        if (auto player = player_.lock()) player->autoHiddenView();
    // Starts over even when hiding was not allowed, so the next attempt comes after another full
    // count.
    flags->setTime(0);
}

}  // namespace tavo
