/*
 * Turns a place's size in points into a box of whole pixels, and a box and a picture's own size
 * into the size to decode to. Fractions round up in both steps, so the result never falls short of
 * its place.
 */
#include "platform/graphics/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

int pixelsOf(double points, double scale) {
    const double pixels = std::ceil(points * scale);
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(pixels > 0)) return 0;
    return pixels >= double(PictureFit::kWhole) ? PictureFit::kWhole : int(pixels);
}

// `side` × `numerator` / `denominator`, rounded up, within 1 and `side`.
int scaledSide(int side, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t scaled = (std::int64_t(side) * numerator + denominator - 1) / denominator;
    return int(std::clamp<std::int64_t>(scaled, 1, side));
}

}  // namespace

PictureFit PictureFit::ofPoints(double width, double height, double scale) {
    return {pixelsOf(width, scale), pixelsOf(height, scale)};
}

// For 4000 × 3000 pixels and a 1000 × 1000 box, the height has the larger share (1/3 against 1/4):
// the result is 1000 high and 1334 wide, 1333.3 rounded up.
PixelSize PictureFit::decodedSize(PixelSize natural) const {
    if (natural.width <= 0 || natural.height <= 0) return natural;
    // The side whose box covers the larger share of the picture sets the scale.
    const bool byWidth = std::int64_t(width) * natural.height >= std::int64_t(height) * natural.width;
    if (byWidth) {
        if (width >= natural.width) return natural;
        // A box of 0 × 0 ties and comes here; it still gives a side of one pixel.
        const int side = std::max(width, 1);
        return {side, scaledSide(natural.height, side, natural.width)};
    }
    if (height >= natural.height) return natural;
    const int side = std::max(height, 1);
    return {scaledSide(natural.width, side, natural.height), side};
}

PictureFit PictureFit::unitedWith(const PictureFit& other) const {
    return {std::max(width, other.width), std::max(height, other.height)};
}

}  // namespace platform
