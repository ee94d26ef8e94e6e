#pragma once
// A two-input stage of the recording chain (the pipeline's two-input base: frames of the two
// inputs paired, a still picture on one of them kept) whose frames always have the recording
// canvas's size: 480 × 640 pixels when its first input is narrower than tall, 640 × 480
// otherwise (a square frame too). The sticker picture is drawn on a canvas of exactly that
// size, so the two inputs meet texel for texel.

#include "platform/gl/TwoInputFilter.h"

namespace tavo {

class VQTwoInputFilter : public platform::TwoInputFilter {
public:
    static constexpr platform::GLSize kPortraitCanvas{480, 640};
    static constexpr platform::GLSize kLandscapeCanvas{640, 480};

    VQTwoInputFilter(std::shared_ptr<platform::ProcessingContext> context, std::string fragmentShader);

    // The canvas for a first input of `size` (after its rotation).
    static platform::GLSize canvasSizeFor(platform::GLSize size);

protected:
    platform::GLSize sizeForInput(platform::GLSize rotatedInputSize) const override;
};

}  // namespace tavo
