/*
 * Lays out a speaker and a slider side by side, then turns their container a quarter so that the
 * pair stands upright. The subviews are built on first need, so layoutSubviews, viewDidAppear and
 * setSliderValue assemble before touching them. A touch raises a shared flag, movement sends the
 * value to the music player, and the end of the touch lowers the flag. setSliderValue only changes
 * what is shown and leaves the player's volume alone.
 */
#include "app/playback/VQFullScreenVolume.h"

#include <cmath>

#include "app/kit/VQBaseViewController.h"
#include "app/player/VQFullScreenActionManager.h"
#include "platform/graphics/BundleImages.h"
#include "platform/media/MusicPlayerController.h"

namespace tavo {

void VQFullScreenVolume::assembleSubviews() {
    content_ = platform::make<platform::View>();
    content_->setUserInteractionEnabled(true);
    addSubview(content_);
    volumeImageView_ = platform::make<platform::ImageView>();
    volumeImageView_->setContentMode(platform::ContentMode::Center);
    volumeImageView_->setTransform(platform::AffineTransform::rotation(M_PI / 2));  // upright on the turned slider
    content_->addSubview(volumeImageView_);
    volumeSlider_ = platform::make<platform::Slider>();
    volumeSlider_->addTarget(
        this, [this](platform::Control& s) { sliderTouchBegain(&s); }, platform::ControlEventTouchDown);
    volumeSlider_->addTarget(
        this, [this](platform::Control& s) { sliderChange(&s); }, platform::ControlEventValueChanged);
    // A finger can lift off the slider or be cancelled by the system; without those two events the
    // drag flag would stay set.
    volumeSlider_->addTarget(
        this, [this](platform::Control& s) { sliderTouchEnd(&s); },
        platform::ControlEventTouchUpInside | platform::ControlEventTouchUpOutside | platform::ControlEventTouchCancel);
    content_->addSubview(volumeSlider_);
    freshVolumeImageView(float(volumeSlider_->value()));
}

void VQFullScreenVolume::layoutSubviews() {
    assembleIfNeeded();
    // The content is as long as the view is tall, turned about the view's centre.
    const double length = bounds().height(), thickness = bounds().width();
    platform::View::performWithoutAnimation([&] {
        content_->setTransform(platform::AffineTransform::identity());
        // For a 40 by 200 view the content is 200 by 40, and turning it about the shared centre
        // makes it cover 40 by 200 again.
        content_->setBounds({0, 0, length, thickness});
        content_->setCenter(bounds().center());
        content_->setTransform(platform::AffineTransform::rotation(-M_PI / 2));
    });
    volumeImageView_->setFrame({0, 0, 24, thickness});
    // With a length of 200 the slider spans 26 to 198, past the 24-point speaker. Content y
    // becomes screen x after the turn, so -5 shifts the slider left on screen.
    volumeSlider_->setFrame({26, raised_ ? -5.0 : 0.0, length - 28, thickness});
}

void VQFullScreenVolume::viewDidAppear() {
    assembleIfNeeded();
    // Never reset; layout uses a fixed offset, so repeated appearances do not add up.
    if (VQBaseViewController::isSevenOrLater()) raised_ = true;
    volumeSlider_->setMaximumTrackImage(platform::imageNamed("slider_slelect"));
    volumeSlider_->setMinimumTrackImage(platform::imageNamed("slider_normal"));
    volumeSlider_->setThumbImage(platform::imageNamed("volume_btn"), platform::ControlStateHighlighted);
    volumeSlider_->setThumbImage(platform::imageNamed("volume_btn"), platform::ControlStateNormal);
    setNeedsLayout();
}

void VQFullScreenVolume::setSliderValue(float value) {
    assembleIfNeeded();
    volumeSlider_->setValue(value);
    freshVolumeImageView(value);
}

// Needs the image view to exist already. Just an exact 0 shows mute: 0.01 still gets the normal
// speaker.
void VQFullScreenVolume::freshVolumeImageView(float value) {
    volumeImageView_->setImage(platform::imageNamed(value != 0 ? "volume_ic" : "volume_ic_mute"));
}

void VQFullScreenVolume::sliderTouchBegain(platform::View*) {
    VQFullScreenActionManager::sharedInstance()->setIsDragVolume(true);
}

void VQFullScreenVolume::sliderChange(platform::View*) {
    const float value = float(volumeSlider_->value());
    platform::MusicPlayerController::applicationMusicPlayer()->setVolume(value);
    freshVolumeImageView(value);
}

void VQFullScreenVolume::sliderTouchEnd(platform::View*) {
    VQFullScreenActionManager::sharedInstance()->setIsDragVolume(false);
}

}  // namespace tavo
