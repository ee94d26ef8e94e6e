#pragma once
// A pencil drawing: the picture's luminance (Rec. 709 weights) goes through the Sobel
// operator, and each pixel becomes 1 − edge strength × the gradient's length, grey and opaque,
// so edges come out dark on white.

#include "platform/gl/NeighbourhoodFilter.h"

namespace platform {

class SketchFilter : public NeighbourhoodFilter {
public:
    explicit SketchFilter(std::shared_ptr<ProcessingContext> context);
    // Default 1.0.
    void setEdgeStrength(float strength) { secondPassUniforms().setFloat("edgeStrength", strength); }
};

}  // namespace platform
