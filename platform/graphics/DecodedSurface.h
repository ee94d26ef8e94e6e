#pragma once
// The pixels a decoder writes: a new premultiplied ARGB32 cairo surface of the decoded size
// (PictureFit), made only once the picture's size has passed the limits, and destroyed
// unless the decoder hands it over whole.

#include <cairo.h>

#include <cstdint>

#include "platform/foundation/Value.h"
#include "platform/graphics/PictureFit.h"
#include "platform/graphics/PictureLimits.h"

namespace platform {

class DecodedSurface {
public:
    explicit DecodedSurface(PixelSize size);
    ~DecodedSurface();
    DecodedSurface(const DecodedSurface&) = delete;
    DecodedSurface& operator=(const DecodedSurface&) = delete;

    // False when cairo could not make the surface (no memory).
    bool isValid() const { return data_ != nullptr; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    // The first byte of row `y` (0 ≤ y < height), width × 4 bytes long.
    std::uint8_t* row(int y) const { return data_ + std::size_t(y) * std::size_t(stride_); }
    std::uint32_t* pixels(int y) const { return reinterpret_cast<std::uint32_t*>(row(y)); }

    // Marks the pixels as written and gives the caller its reference to the surface.
    cairo_surface_t* release();

    // What a decoder tells besides the pixels: the size the file gives its picture, and how
    // many bytes from the start the picture took (whatever follows them is no part of it).
    struct Measures {
        PixelSize natural;
        std::size_t length = 0;
    };

    // The steps of every format's decoder: the header, the limits, then the pixels at the
    // size `fit` gives. A `Reading` of `data` answers `readHeader(PixelSize&)` and
    // `readPixels(PixelSize natural, DecodedSurface&)`, each false when the file does not
    // read, and `bytesRead()` once the pixels are read. An owned reference, or null.
    template <typename Reading>
    static cairo_surface_t* decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                   Measures* measures) {
        Reading reading(data);
        PixelSize size;
        if (!reading.readHeader(size) || !limits.admit(size)) return nullptr;
        DecodedSurface surface(fit.decodedSize(size));
        if (!surface.isValid() || !reading.readPixels(size, surface)) return nullptr;
        if (measures) *measures = {size, reading.bytesRead()};
        return surface.release();
    }

private:
    const PixelSize size_;
    cairo_surface_t* surface_;  // owned until released
    std::uint8_t* data_ = nullptr;
    int stride_ = 0;
};

}  // namespace platform
