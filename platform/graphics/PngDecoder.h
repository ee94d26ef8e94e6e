#pragma once
// PNG files read by libpng: every colour type and bit depth (palette, grey, 16-bit,
// interlaced, transparency by tRNS), to premultiplied ARGB32. Sixteen-bit samples keep
// their high byte; gamma, colour profiles and text are not read. A file whose header,
// palette or pixel data is damaged (a wrong checksum), or that ends before its last
// chunk, gives nothing.

#include <cairo.h>

#include <optional>

#include "platform/foundation/Value.h"
#include "platform/graphics/DecodedSurface.h"

namespace platform {

class PngDecoder {
public:
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    // The size the header gives, or nothing when it does not read.
    static std::optional<PixelSize> sizeOf(const Bytes& data);
    // An owned reference to a new surface of the size `fit` gives, or null.
    static cairo_surface_t* decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                   DecodedSurface::Measures* measures = nullptr);
};

}  // namespace platform
