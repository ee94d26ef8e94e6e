/*
 * Gives a scrubbing slider the topic pictures and recomputes its buffered bar from the thumb's
 * current place.
 */
#include "app/topics/CustomTopicSlider.h"

namespace tavo {

CustomTopicSlider::CustomTopicSlider(const platform::Rect& frame)
    : ScrubbingSlider(frame, {"progressbar_bg", "progressbar_now", "progressbar_btn", "progressebar_buffer"},
                      {0, 3, 0, 4}) {}

platform::Rect CustomTopicSlider::cacheFrame() const {
    const platform::Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value());
    // With a cache value of 0.5 and bounds 200 wide, the band is 100 wide.
    return {1, thumb.midY() - 2, cacheValue() * bounds().width(), 4};
}

}  // namespace tavo
