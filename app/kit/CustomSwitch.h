#pragma once
// An on/off switch of two sliding pictures in an 84 × 42 window, under a fixed edge
// picture. A tap flips it (always animated, 0.3 s) and sends value-changed.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class CustomSwitch : public platform::Control {
    TAVO_OBJECT(CustomSwitch, platform::Control)
public:
    static constexpr double kSlideDuration = 0.3;

    CustomSwitch() = default;
    static std::shared_ptr<CustomSwitch> customSwitch();
    static std::shared_ptr<CustomSwitch> initWithFrame(const platform::Rect& frame);

    bool on() const { return on_; }
    // Stores the flag without moving the pictures.
    void setOn(bool on) { on_ = on; }
    // The move is animated whatever `animated` says.
    void setOn(bool on, bool animated);
    void changeStatus();

    platform::ScrollView* container() const { return container_.get(); }
    platform::ImageView* onView() const { return onView_.get(); }
    platform::ImageView* offView() const { return offView_.get(); }

private:
    std::shared_ptr<platform::ScrollView> container_;  // owned subview; clips the pictures
    std::shared_ptr<platform::ImageView> onView_;      // owned by the container
    std::shared_ptr<platform::ImageView> offView_;     // owned by the container
    bool on_ = true;
};

}  // namespace tavo
