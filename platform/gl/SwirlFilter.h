#pragma once
// Twists the picture inside a circle: a point at distance d < radius from the centre is taken
// from its position turned about the centre by angle × 8 × ((radius − d) / radius)², so the
// twist is strongest at the centre and fades to nothing at the rim. Coordinates are the
// texture's (0 to 1 on both axes, origin top-left).

#include "platform/gl/Filter.h"

namespace platform {

class SwirlFilter : public Filter {
public:
    explicit SwirlFilter(std::shared_ptr<ProcessingContext> context);
    // Default (0.5, 0.5).
    void setCenter(std::array<float, 2> center) { uniforms().setVec2("center", center); }
    // Default 0.5.
    void setRadius(float radius) { uniforms().setFloat("radius", radius); }
    // Default 1.0.
    void setAngle(float angle) { uniforms().setFloat("angle", angle); }
};

}  // namespace platform
