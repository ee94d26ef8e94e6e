/*
 * Lays one input over the other with the platform's source-over shader, whose alpha cut-off the
 * constructor sets once.
 */
#include "app/recording/effects/VQOverlayBlendFilter.h"

#include "platform/gl/SourceOverBlendFilter.h"

namespace tavo {

VQOverlayBlendFilter::VQOverlayBlendFilter(std::shared_ptr<platform::ProcessingContext> context)
    : VQTwoInputFilter(std::move(context), platform::SourceOverBlendFilter::kFragmentShader) {
    uniforms().setFloat("alphaThreshold", kAlphaThreshold);
}

}  // namespace tavo
