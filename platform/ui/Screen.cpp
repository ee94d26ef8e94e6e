/*
 * Works out the screen rectangle from a height set at run time or, failing that, from the
 * configuration; any height other than 480 becomes 568.
 */
#include "platform/ui/Screen.h"

#include <optional>

#include "platform/foundation/Config.h"

namespace platform {
namespace {
std::optional<double>& heightOverride() {
    static std::optional<double> height;
    return height;
}
}  // namespace

Rect Screen::bounds() {
    double height = heightOverride().value_or(0);
    if (height <= 0) height = Config::shared().integer("device.screenHeight", 568) == 480 ? 480 : 568;
    return {0, 0, 320, height};
}

void Screen::setHeight(double height) { heightOverride() = height == 480 ? 480.0 : 568.0; }

}  // namespace platform
