#pragma once
// The camera's controls are picture buttons without an action of their own (the camera
// screen adds its actions) that take a touch for themselves alone, so that a finger
// resting on one control never presses a second one or starts a recording hold.

#include <memory>
#include <string_view>

#include "platform/ui/Button.h"

namespace tavo {

class CamButton {
public:
    // `normal` and `pressed` are bundle picture names.
    static std::shared_ptr<platform::Button> make(const platform::Rect& frame, std::string_view normal,
                                                  std::string_view pressed);
    // The pictures of the normal and the highlighted state.
    static void setImages(platform::Button& button, std::string_view normal, std::string_view pressed);
};

}  // namespace tavo
