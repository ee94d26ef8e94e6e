/*
 * Shifts a view's y by an offset, with the clamping done on plain numbers.
 */
#include "app/home/AdjustFrameUtil.h"

namespace tavo {

void AdjustFrameUtil::adjustFrameWithOffsetY(double offsetY, platform::View& view, double minY, double maxY) {
    if (offsetY == 0) return;
    auto frame = view.frame();
    view.setFrame({frame.x(), valueWithOffset(offsetY, frame.y(), minY, maxY), frame.width(), frame.height()});
}

double AdjustFrameUtil::valueWithOffset(double offset, double value, double min, double max) {
    // A zero offset returns the value unclamped, even when it lies outside the bounds.
    if (offset == 0) return value;
    double moved = value + offset;
    // With bounds -44 and 0, value 0 and offset -60 give -60, raised to -44.
    if (moved < min) moved = min;
    if (moved > max) moved = max;
    return moved;
}

}  // namespace tavo
