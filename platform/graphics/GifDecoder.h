#pragma once
// GIF files read by giflib, first frame only, to ARGB32: the picture has the file's
// screen size, the frame is drawn at its place on a clear ground, and its transparent
// colour stays clear. An interlaced frame is put back in row order. A frame that reaches
// past the screen, has no colour table or is cut short gives nothing; what follows the
// first frame is not read.

#include <cairo.h>

#include <optional>

#include "platform/foundation/Value.h"
#include "platform/graphics/DecodedSurface.h"

namespace platform {

class GifDecoder {
public:
    static constexpr std::uint8_t kSignature[4] = {'G', 'I', 'F', '8'};

    // The screen size the header gives, or nothing when it does not read.
    static std::optional<PixelSize> sizeOf(const Bytes& data);
    // An owned reference to a new surface of the size `fit` gives, or null.
    static cairo_surface_t* decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                   DecodedSurface::Measures* measures = nullptr);
};

}  // namespace platform
