/*
 * Supplies the stretchable frame picture for form fields, or null when the bundle lacks it, and
 * narrows a field's text area.
 */
#include "app/accounts/FormLook.h"

#include <algorithm>

#include "platform/graphics/BundleImages.h"

namespace tavo {

std::shared_ptr<platform::Image> formFieldBackground() {
    constexpr double kCorner = 8;
    auto picture = platform::imageNamed("logon_normal");
    return picture ? picture->resizable({kCorner, kCorner, kCorner, kCorner}) : nullptr;
}

platform::Rect FormTextField::textRectForBounds(const platform::Rect& bounds) const {
    const platform::Rect inner = TextField::textRectForBounds(bounds);
    // With bounds from 0 to 200 and inner text from 4 to 196, the result runs from 10 to 190.
    const double left = std::max(inner.x(), bounds.x() + kTextInset);
    const double right = std::min(inner.maxX(), bounds.maxX() - kTextInset);
    return {left, inner.y(), std::max(0.0, right - left), inner.height()};
}

}  // namespace tavo
