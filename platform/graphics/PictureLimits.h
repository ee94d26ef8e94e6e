#pragma once
// How large a picture the decoders take. A file's header announces its size; past these
// limits the picture is refused before any of its pixels is decoded, as browsers refuse
// them: a 60 KB PNG can announce 8000 × 8000 pixels, 256 MB.

#include <cstdint>

namespace platform {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PictureLimits {
    int maxSide = 0;
    std::int64_t maxPixels = 0;

    // True for a size within the limits; a size outside them is logged as refused.
    bool admit(PixelSize size) const;
};

}  // namespace platform
