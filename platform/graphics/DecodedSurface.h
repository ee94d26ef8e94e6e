#pragma once
// The pixels a decoder writes: a new premultiplied ARGB32 cairo surface of the picture's
// size, made only once the size has passed the limits, and destroyed unless the decoder
// hands it over whole.

#include <cairo.h>

#include <cstdint>

#include "platform/foundation/Value.h"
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

    // The steps of every format's decoder: the header, the limits, then the pixels. A
    // `Reading` of `data` answers `readHeader(PixelSize&)` and `readPixels(DecodedSurface&)`,
    // each false when the file does not read, and `bytesRead()` once the pixels are read.
    // An owned reference, or null; `length`, when given, gets the bytes the picture took.
    template <typename Reading>
    static cairo_surface_t* decode(const Bytes& data, const PictureLimits& limits, std::size_t* length) {
        Reading reading(data);
        PixelSize size;
        if (!reading.readHeader(size) || !limits.admit(size)) return nullptr;
        DecodedSurface surface(size);
        if (!surface.isValid() || !reading.readPixels(surface)) return nullptr;
        if (length) *length = reading.bytesRead();
        return surface.release();
    }

private:
    const PixelSize size_;
    cairo_surface_t* surface_;  // owned until released
    std::uint8_t* data_ = nullptr;
    int stride_ = 0;
};

}  // namespace platform
