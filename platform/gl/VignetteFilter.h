#pragma once
// Darkens (or tints) towards the edges: at distance d from the centre (in texture coordinates,
// origin top-left) the colour moves towards the vignette colour by smoothstep(start, end, d).
// Alpha is kept.

#include "platform/gl/Filter.h"

namespace platform {

class VignetteFilter : public Filter {
public:
    explicit VignetteFilter(std::shared_ptr<ProcessingContext> context);
    // Default (0.5, 0.5).
    void setCenter(std::array<float, 2> center) { uniforms().setVec2("vignetteCenter", center); }
    // Default black.
    void setColor(std::array<float, 3> color) { uniforms().setVec3("vignetteColor", color); }
    // Defaults 0.3 and 0.75.
    void setStart(float start) { uniforms().setFloat("vignetteStart", start); }
    void setEnd(float end) { uniforms().setFloat("vignetteEnd", end); }
};

}  // namespace platform
