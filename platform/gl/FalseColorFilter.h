#pragma once
// Maps each pixel's luminance (Rec. 709 weights) onto a ramp between two colours: the first at
// black, the second at white. Alpha is kept.

#include "platform/gl/Filter.h"

namespace platform {

class FalseColorFilter : public Filter {
public:
    explicit FalseColorFilter(std::shared_ptr<ProcessingContext> context);
    // Default (0, 0, 0.5).
    void setFirstColor(std::array<float, 3> color) { uniforms().setVec3("firstColor", color); }
    // Default (1, 0, 0).
    void setSecondColor(std::array<float, 3> color) { uniforms().setVec3("secondColor", color); }
};

}  // namespace platform
