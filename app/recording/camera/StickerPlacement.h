#pragma once
// Where the burned-in sticker goes on the camera's frame: the on-screen sticker view's
// centre and turn, carried into the frame as the phone is held. The interface stays upright
// while the frame turns with the phone, so a sideways hold swaps the screen's axes.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"

namespace tavo {

struct StickerPlacement {
    platform::Point center;     // on the frame-sized background, in points
    double angle = 0;           // radians, clockwise
    platform::Size background;  // the screen as the frame sees it

    // The sticker view's `center` and `transform` on a screen of `screen` size, for the
    // camera's orientation code.
    static StickerPlacement forView(platform::Point center, const platform::AffineTransform& transform,
                                    platform::Size screen, int orientation);
};

}  // namespace tavo
