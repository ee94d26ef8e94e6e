/*
 * Keeps the small button's pictures and the large button's visibility in step with playing or
 * paused. Calls before the outlets are bound change nothing.
 */
#include "app/playback/PlayerPlayButtons.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

void PlayerPlayButtons::bind(OutletTable& outlets) {
    outlets.bind("playButton", small_);
    outlets.bind("largePlayButton", large_);
}

void PlayerPlayButtons::showPlay() {
    // The suspend pictures go with the paused state, the star pictures with playing.
    setPictures("video_ic_suspend_normal", "video_ic_suspend_pressed");
    setLargeHidden(false);
}

void PlayerPlayButtons::showPause() {
    setPictures("video_ic_star_normal", "video_ic_star_pressed");
    setLargeHidden(true);
}

void PlayerPlayButtons::setSmallHidden(bool hidden) {
    if (small_) small_->setHidden(hidden);
}

// Also called on its own by PlayerGestures, which hides the symbol during a seek without changing
// the small button's pictures.
void PlayerPlayButtons::setLargeHidden(bool hidden) {
    if (large_) large_->setHidden(hidden);
}

void PlayerPlayButtons::setPictures(const char* normal, const char* pressed) {
    if (!small_) return;
    small_->setImage(imageNamed(normal), ControlStateNormal);
    small_->setImage(imageNamed(pressed), ControlStateHighlighted);
}

}  // namespace tavo
