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
    float texelWidth() const { return texelWidth_; }
    float texelHeight() const { return texelHeight_; }
    // Whether the step was set by hand.
    bool sizeOverridden() const { return sizeOverridden_; }

    void setInputSize(GLSize size, int textureIndex) override;

protected:
    // The neighbours are a texel away while the step follows the frame size.
    bool readsWholeTexels(GLProgram& program) const override {
        return !sizeOverridden_ || Filter::readsWholeTexels(program);
    }

private:
    void useTexelWidth(float width);
    void useTexelHeight(float height);

    std::atomic<bool> sizeOverridden_{false};
    std::atomic<float> texelWidth_{0};  // set from any thread by hand, on the queue from the size
    std::atomic<float> texelHeight_{0};
};

}  // namespace platform
