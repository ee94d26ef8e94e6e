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
    return {std::max(1, static_cast<int>(std::lround(rotatedInputSize.width * region.width))),
            std::max(1, static_cast<int>(std::lround(rotatedInputSize.height * region.height)))};
}

TextureCoordinates CropFilter::textureCoordinatesForInput() const {
    // Every rotation maps the output square affinely onto the texture, so the corners of the
    // region follow from the full-frame corners: t(u, v) = t00 + u (t10 - t00) + v (t01 - t00).
    const auto& full = Filter::textureCoordinatesForInput();
    auto region = cropRegion();
    auto at = [&](float u, float v, int axis) {
        return full[axis] + u * (full[2 + axis] - full[axis]) + v * (full[4 + axis] - full[axis]);
    };
    float u0 = region.x, u1 = region.x + region.width, v0 = region.y, v1 = region.y + region.height;
    return {at(u0, v0, 0), at(u0, v0, 1), at(u1, v0, 0), at(u1, v0, 1),
            at(u0, v1, 0), at(u0, v1, 1), at(u1, v1, 0), at(u1, v1, 1)};
}

}  // namespace platform
