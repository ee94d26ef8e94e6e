/*
 * Converts the sticker view's centre and turn into the axes of the camera's frame, swapping width
 * and height for the two sideways orientations and passing any other through unchanged.
 */
#include "app/recording/camera/StickerPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/recording/VQBaseCameraViewController.h"

namespace tavo {

StickerPlacement StickerPlacement::forView(platform::Point center, const platform::AffineTransform& transform,
                                           platform::Size screen, int orientation) {
    // For a plain rotation `a` is the cosine. Rounding can push it just past 1, where acos gives
    // NaN, hence the clamp; acos answers only 0 to pi, so the sign of `b` supplies the direction.
    double angle = std::acos(std::clamp(transform.a, -1.0, 1.0));
    if (transform.b < 0) angle = -angle;
    const double w = screen.width, h = screen.height;
    // On a 320 by 568 screen a centre of (100, 200) becomes (368, 100) on a 568 by 320 background,
    // a quarter turn further.
    if (orientation == VQBaseCameraViewController::kSidewaysXDown)
        return {{h - center.y, center.x}, angle + std::numbers::pi / 2, {h, w}};
    if (orientation == VQBaseCameraViewController::kSidewaysXUp)
        return {{center.y, w - center.x}, angle - std::numbers::pi / 2, {h, w}};
    return {center, angle, screen};
}

}  // namespace tavo
