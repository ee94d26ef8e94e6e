#pragma once
// How the full-screen bottom bar hears a drag on its slider. Every call passes null: the
// bar has one slider.

namespace tavo {

class VQFullScreenCustomSliderDelete {
public:
    virtual ~VQFullScreenCustomSliderDelete() = default;
    virtual void sliderTouchBegin(const void* sender) = 0;
    virtual void sliderValueChanged(const void* sender) = 0;
    virtual void sliderTouchEnd(const void* sender) = 0;
};

}  // namespace tavo
