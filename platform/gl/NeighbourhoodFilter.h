#pragma once
// A two-pass stage whose second program reads each texel's eight neighbours: it gets
// "texelWidth" and "texelHeight", the step to the next texel of the frame it draws, set from
// the frame size unless set by hand (then kept whatever the size). The first pass prepares
// the picture (a grey copy, an opaque copy) at the output size.

#include "platform/gl/TwoPassFilter.h"

namespace platform {

class NeighbourhoodFilter : public TwoPassFilter {
public:
    NeighbourhoodFilter(std::shared_ptr<ProcessingContext> context, std::string firstFragmentShader,
                        std::string secondFragmentShader);

    // Fix the sampling step by hand; later frame sizes no longer change either.
    void setTexelWidth(float width);
    void setTexelHeight(float height);

    void setInputSize(GLSize size, int textureIndex) override;

private:
    std::atomic<bool> sizeOverridden_{false};
};

}  // namespace platform
