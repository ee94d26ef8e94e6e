/*
 * Unpacks 24-bit colour numbers and blends colours component by component, without clamping t.
 */
#include "platform/graphics/Color.h"

namespace platform {

// 0xFF8000 gives 255, 128 and 0; higher bits are ignored.
Color Color::hex(std::uint32_t rgb, double a) { return rgb255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, a); }

Color Color::mix(const Color& o, double t) const {
    return {red + (o.red - red) * t, green + (o.green - green) * t, blue + (o.blue - blue) * t,
            alpha + (o.alpha - alpha) * t};
}

}  // namespace platform
