/*
 * Cuts a picture by drawing a plain copy pass with narrowed texture coordinates into a smaller
 * output. The stored region drives both the output size and the coordinates, and each reads it
 * under the mutex.
 */
#include "platform/gl/CropFilter.h"

#include <algorithm>
#include <cmath>

namespace platform {

CropFilter::CropFilter(std::shared_ptr<ProcessingContext> context, CropRegion region)
    : Filter(std::move(context), kPassthroughFragmentShader) {
    setCropRegion(region);
}

void CropFilter::setCropRegion(CropRegion region) {
    float x = std::clamp(region.x, 0.0f, 1.0f);
    float y = std::clamp(region.y, 0.0f, 1.0f);
    // Limited to what is left after the origin: x 0.75 with width 0.5 gives width 0.25.
    float width = std::clamp(region.width, 0.0f, 1.0f - x);
    float height = std::clamp(region.height, 0.0f, 1.0f - y);
    if (width <= 0 || height <= 0) return;
    std::lock_guard lock(regionMutex_);
    region_ = {x, y, width, height};
}

CropRegion CropFilter::cropRegion() const {
    std::lock_guard lock(regionMutex_);
    return region_;
}

GLSize CropFilter::sizeForInput(GLSize rotatedInputSize) const {
    auto region = cropRegion();
    // Rounded, but at least one texel: 101 wide at 0.5 gives 51.
    return {std::max(1, static_cast<int>(std::lround(rotatedInputSize.width * region.width))),
            std::max(1, static_cast<int>(std::lround(rotatedInputSize.height * region.height)))};
}

TextureCoordinates CropFilter::textureCoordinatesForInput() const {
    return coordinatesOfRegion(Filter::textureCoordinatesForInput(), cropRegion());
}

}  // namespace platform
