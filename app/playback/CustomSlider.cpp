/*
 * Gives the scrubbing slider its images and places its buffered bar.
 */
#include "app/playback/CustomSlider.h"

namespace tavo {

CustomSlider::CustomSlider(const platform::Rect& frame)
    : ScrubbingSlider(
          frame,
          {"video_progressebar_bg", "video_progressebar_now", "video_progressebar_btn", "video_progressebar_buffer"},
          {0, 3, 0, 4}) {}

platform::Rect CustomSlider::cacheFrame() const {
    platform::Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value());
    // The bar follows the thumb's height; a cacheValue() of 0.5 on a 300-point slider makes it 150
    // wide.
    return {1, thumb.midY() - 2, cacheValue() * bounds().width(), 4};
}

}  // namespace tavo
