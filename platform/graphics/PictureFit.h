#pragma once
// How many pixels of a picture are decoded: as many as the place it is drawn into has, and
// no more. A picture larger than the box is scaled down, keeping its shape, until one side
// just covers the box's side of the same direction (all that a picture drawn filling,
// fitting or stretched into the box shows); a smaller one is decoded whole, never enlarged.
// A side of 0 does not count: a web page's picture is as wide as the page at most, however
// tall. The whole picture is the default, for pictures that are kept or written out.

#include <limits>

#include "platform/graphics/PictureLimits.h"

namespace platform {

struct PictureFit {
    // A side no picture reaches: the whole picture on that side.
    static constexpr int kWhole = std::numeric_limits<int>::max();

    int width = kWhole;
    int height = kWhole;

    static PictureFit whole() { return {}; }
    // The box of a place `points` wide and high, drawn at `scale` pixels a point.
    static PictureFit ofPoints(double width, double height, double scale);

    // The pixels a picture of `natural` pixels is decoded to.
    PixelSize decodedSize(PixelSize natural) const;
    // A box whose decoding serves the places of both: each side the larger of the two.
    PictureFit unitedWith(const PictureFit& other) const;

    bool operator==(const PictureFit&) const = default;
};

}  // namespace platform
