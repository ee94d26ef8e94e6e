#pragma once
// A colour with straight (not premultiplied) components from 0 to 1.

#include <cstdint>

namespace platform {

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color white(double w, double a = 1) { return {w, w, w, a}; }
    static Color hex(std::uint32_t rgb, double a = 1);  // 0xRRGGBB
    static Color clear() { return {}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }

    bool operator==(const Color&) const = default;
    bool isClear() const { return alpha <= 0; }
    Color withAlpha(double a) const { return {red, green, blue, a}; }
    // Straight linear mix, t = 0 gives this colour and t = 1 the other.
    Color mix(const Color& other, double t) const;
};

}  // namespace platform
