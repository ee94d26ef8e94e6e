#pragma once
// The full-screen player's volume slider at the left edge: a platform slider turned a
// quarter so that it runs upwards, and a speaker that shows mute at 0. Dragging sets the
// application's volume; the flag board keeps the bars up while a finger is on it.

#include <memory>

#include "app/playback/VQFullScreenPartView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"

namespace tavo {

class VQFullScreenVolume : public VQFullScreenPartView {
    TAVO_OBJECT(VQFullScreenVolume, VQFullScreenPartView)
public:
    VQFullScreenVolume() = default;
    explicit VQFullScreenVolume(const platform::Rect& frame) : VQFullScreenPartView(frame) {}

    void viewDidAppear();
    void setSliderValue(float value);
    void freshVolumeImageView(float value);
    void sliderTouchBegain(platform::View* sender);
    void sliderChange(platform::View* sender);
    void sliderTouchEnd(platform::View* sender);

    const std::shared_ptr<platform::Slider>& volumeSlider() { return assembled(volumeSlider_); }
    const std::shared_ptr<platform::ImageView>& volumeImageView() { return assembled(volumeImageView_); }

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    // The slider and the speaker, laid out along the content's width and turned so that
    // the content's right end is the top.
    std::shared_ptr<platform::View> content_;
    std::shared_ptr<platform::Slider> volumeSlider_;
    std::shared_ptr<platform::ImageView> volumeImageView_;
    bool raised_ = false;  // moved up by 5 points once
};

}  // namespace tavo
