/*
 * Picks one of two fixed canvases as the output size, from the shape of the first input.
 */
#include "app/recording/effects/VQTwoInputFilter.h"

namespace tavo {

VQTwoInputFilter::VQTwoInputFilter(std::shared_ptr<platform::ProcessingContext> context, std::string fragmentShader)
    : TwoInputFilter(std::move(context), std::move(fragmentShader)) {}

platform::GLSize VQTwoInputFilter::canvasSizeFor(platform::GLSize size) {
    return size.width < size.height ? kPortraitCanvas : kLandscapeCanvas;
}

platform::GLSize VQTwoInputFilter::sizeForInput(platform::GLSize rotatedInputSize) const {
    // Without this, an empty size would count as not narrower and get the landscape canvas.
    if (rotatedInputSize.empty()) return {};
    return canvasSizeFor(rotatedInputSize);
}

}  // namespace tavo
