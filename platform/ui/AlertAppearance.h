#pragma once
// The look every alert dialog takes when it is shown: set once by the app's dialog look.
// Unset pictures fall back to the platform's own drawing (a white rounded card, plain
// buttons with hairlines between them).

#include <memory>
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace platform {

struct TextLook {
    Font font = Font::systemFont(15);
    Color color = Color::black();
    std::optional<Color> shadowColor;
    Point shadowOffset{0, -1};
};

struct AlertAppearance {
    EdgeInsets contentInsets{20, 16, 16, 16};  // around title, message and buttons
    std::shared_ptr<Image> backgroundImage;
    std::shared_ptr<Image> cancelButtonBackground;  // normal state
    std::shared_ptr<Image> cancelButtonHighlightedBackground;
    std::shared_ptr<Image> otherButtonBackground;
    std::shared_ptr<Image> otherButtonHighlightedBackground;
    TextLook title{Font::boldSystemFont(17), Color::black(), {}, {0, -1}};
    TextLook message{Font::systemFont(14), Color::black(), {}, {0, -1}};
    TextLook buttonTitle{Font::systemFont(17), Color::rgb255(0, 122, 255), {}, {0, -1}};
    TextLook cancelButtonTitle{Font::boldSystemFont(17), Color::rgb255(0, 122, 255), {}, {0, -1}};
};

}  // namespace platform
