#pragma once
// PNG files of cairo image surfaces, written for speed: one filter for every row (Paeth)
// and run-length deflate. libpng's defaults, which cairo's own writer keeps, try five
// filters on each row and search deflate's whole window; on a screen of pictures and text
// that is three times the work for files about 6% smaller, and every screenshot pays it.

#include <cairo.h>

#include "platform/foundation/Value.h"

namespace platform {

class PngEncoder {
public:
    // The surface's pixels as a PNG file: RGB for a surface without alpha or whose pixels
    // are all opaque, RGBA (alpha no longer premultiplied) for one with some transparency;
    // other formats go through cairo's writer.
    // Empty when the surface is unusable.
    static Bytes encode(cairo_surface_t* surface);
};

}  // namespace platform
