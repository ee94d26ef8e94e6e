#pragma once
// JPEG files read by libjpeg-turbo: baseline and progressive, grey, colour and CMYK (in
// the inverted form Adobe's programs write, the black channel multiplied in), to opaque
// ARGB32, scaled down by libjpeg itself to no more than eighths of the picture past its fit.
// The pixels stay as stored: an EXIF orientation is not applied. A file cut short
// or whose coded data is damaged gives nothing, and so does one of more than `kMaxScans`
// scans: each is a pass over the whole picture, so a few kilobytes of them can keep a
// decoder busy for minutes.

#include <cairo.h>

#include <optional>

#include "platform/foundation/Value.h"
#include "platform/graphics/DecodedSurface.h"

namespace platform {

class JpegDecoder {
public:
    static constexpr std::uint8_t kSignature[3] = {0xFF, 0xD8, 0xFF};
    // libjpeg-turbo's own advice for pictures from outside; a progressive file of libjpeg's
    // has ten.
    static constexpr int kMaxScans = 500;

    // The size the header gives, or nothing when it does not read.
    static std::optional<PixelSize> sizeOf(const Bytes& data);
    // An owned reference to a new surface of the size `fit` gives, or null.
    static cairo_surface_t* decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                   DecodedSurface::Measures* measures = nullptr);
};

}  // namespace platform
