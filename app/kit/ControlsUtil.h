#pragma once
// Plainly configured controls for the screens: labels, buttons, plain views and one-colour
// pictures. Every object is returned to the caller, who keeps what it needs.

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace tavo {

class ControlsUtil {
public:
    using Action = platform::Control::Action;

    // Kept for callers to come; nothing in the app calls it yet.
    static std::shared_ptr<platform::View> viewWithFrame(const platform::Rect& frame, const platform::Color& bgColor);
    static std::shared_ptr<platform::Label> labelWithFrame(const platform::Rect& frame, std::string text,
                                                           const platform::Color& textColor, const platform::Font& font,
                                                           const platform::Color& bgColor);
    // Kept for callers to come; nothing in the app calls it yet.
    static std::shared_ptr<platform::TextView> textViewWithFrame(const platform::Rect& frame, std::string text,
                                                                 const platform::Color& textColor,
                                                                 const platform::Font& font,
                                                                 const platform::Color& bgColor);
    // A custom button with a title over a background picture; the highlighted picture
    // serves the selected state too. `target` null: no action.
    static std::shared_ptr<platform::Button> buttonWithFrame(const platform::Rect& frame, std::string title,
                                                             const platform::Font& font,
                                                             const platform::Color& titleColorNormal,
                                                             std::shared_ptr<platform::Image> bgImageNormal,
                                                             std::shared_ptr<platform::Image> bgImageHighlighted,
                                                             const void* target, Action touchAction);
    // A clear custom button showing a picture, another while pressed.
    static std::shared_ptr<platform::Button> buttonWithFrame(const platform::Rect& frame,
                                                             std::shared_ptr<platform::Image> imageNormal,
                                                             std::shared_ptr<platform::Image> imageHighlighted,
                                                             const void* target, Action touchAction);
    // A 1 × 1 picture of the colour. The key alone decides: a picture cached under it is
    // returned whatever colour is asked; an empty key caches nothing.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::shared_ptr<platform::Image> imageFromColor(const platform::Color& color, std::string_view cacheKey);
};

}  // namespace tavo
