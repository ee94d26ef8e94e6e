#pragma once
// The picture reduction of thumbnails kept for lists: a picture larger than 200 × 200
// points is drawn again, at scale 1, at the largest size of its proportions that fits.

#include <memory>

#include "platform/graphics/Image.h"

namespace tavo {

class ImageCompress {
public:
    static constexpr double kLargestSide = 200;

    // The image itself when both sides are at most 200 points or either is 0.
    static std::shared_ptr<platform::Image> compressedImage(const std::shared_ptr<platform::Image>& image);
};

}  // namespace tavo
