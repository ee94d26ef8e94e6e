#pragma once
// The device screen: 320 points wide, 480 or 568 tall (the setting "device.screenHeight",
// TAVO_DEVICE_SCREENHEIGHT, default 568), drawn at a scale of 2, with a 20-point status bar.

#include "platform/graphics/Geometry.h"

namespace platform {

class Screen {
public:
    static Rect bounds();
    static double scale() { return 2; }
    static double statusBarHeight() { return 20; }
    // A full-screen landscape layout: W × 320, W being the screen's height (568 or 480).
    static Size landscapeSize() { return {bounds().height(), bounds().width()}; }
    static Size pixelSize(double scale) { return {bounds().width() * scale, bounds().height() * scale}; }
    // Tests and the driver switch between the two phone sizes.
    static void setHeight(double height);
};

}  // namespace platform
