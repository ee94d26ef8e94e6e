#pragma once
// The clamped vertical move that every slide of the home tab's title bar uses: the bar
// never goes above its closed position nor below its open one.

#include "platform/ui/View.h"

namespace tavo {

class AdjustFrameUtil {
public:
    // Moves the view down by `offsetY` (up when negative), its y kept between `minY` and
    // `maxY` (the lower bound is applied first); x, width and height stay. 0 moves nothing.
    static void adjustFrameWithOffsetY(double offsetY, platform::View& view, double minY, double maxY);
    // The same clamp on a plain number.
    static double valueWithOffset(double offset, double value, double min, double max);
};

}  // namespace tavo
