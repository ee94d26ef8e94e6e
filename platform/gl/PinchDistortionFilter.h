#pragma once
// Pinches the picture towards (positive scale) or bulges it from (negative scale) a centre.
// Distances are measured with the vertical axis stretched by the frame's height / width, so
// the affected area is round on a non-square frame; a point at distance d < radius is taken
// from centre + (point − centre) × (1 + (0.5 − d) / 0.5 × scale).

#include "platform/gl/Filter.h"

namespace platform {

class PinchDistortionFilter : public Filter {
public:
    explicit PinchDistortionFilter(std::shared_ptr<ProcessingContext> context);
    // Default (0.5, 0.5).
    void setCenter(std::array<float, 2> center) { uniforms().setVec2("center", center); }
    // Default 1.0.
    void setRadius(float radius) { uniforms().setFloat("radius", radius); }
    // Default 0.5.
    void setScale(float scale) { uniforms().setFloat("scale", scale); }

    void setInputSize(GLSize size, int textureIndex) override;
};

}  // namespace platform
