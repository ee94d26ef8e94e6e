#pragma once
// How the user holds the device to read what is on screen. The screen stays portrait: the
// window, its touches and layout keep portrait coordinates, and a screen shown landscape
// inside it (the full-screen player) turns its own root view a quarter turn. Someone
// reading that screen turns the device the other way, so the window backend and
// screenshots show the frame turned back, upright, and points on that turned picture map
// back into the portrait screen. Main thread only.

#include <memory>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Image.h"

namespace platform {

class DisplayRotation {
public:
    // The quarter turn of the root view of the screen the user sees in the key window:
    // 1 for a clockwise quarter turn (+π/2), -1 for a counter-clockwise one, else 0.
    static int current();
    // The quarter turn a transform makes (any other turn, scale or shear counts as 0).
    static int quarterTurns(const AffineTransform& transform);

    // The picture the viewer sees of a screen of `screen` size, read with `turns`.
    static Size displaySize(Size screen, int turns);
    // A point on that picture, in the screen's own (portrait) coordinates.
    static Point toScreen(Point display, Size screen, int turns);
    // The frame as the viewer sees it (the same image when `turns` is 0).
    static std::shared_ptr<Image> turned(const std::shared_ptr<Image>& frame, int turns);
};

}  // namespace platform
