/*
 * Gives the scrubbing slider its own pictures and passes the base class's three drag hooks on to
 * the delegate, if one is still alive.
 */
#include "app/playback/VQFullScreenCustomSlider.h"

namespace tavo {

VQFullScreenCustomSlider::VQFullScreenCustomSlider(const platform::Rect& frame)
    : ScrubbingSlider(frame, {"slider_slelect", "slider_normal", "volume_btn", "slider_cache"}, {0, 3, 0, 11}) {
    setValue(0);
}

platform::Rect VQFullScreenCustomSlider::cacheFrame() const {
    const auto& views = subviews();
    // Without a third subview the bar has no width; otherwise cacheValue 0.5 on a 300-point slider
    // gives 150.
    if (views.size() < 3) return {0, 0, 0, 2};
    return {0, views[2]->frame().y(), cacheValue() * bounds().width(), 2};
}

void VQFullScreenCustomSlider::didBeginScrubbing() {
    if (auto d = delegate()) d->sliderTouchBegin(nullptr);
}

void VQFullScreenCustomSlider::didScrub() {
    if (auto d = delegate()) d->sliderValueChanged(nullptr);
}

void VQFullScreenCustomSlider::didEndScrubbing() {
    if (auto d = delegate()) d->sliderTouchEnd(nullptr);
}

}  // namespace tavo
