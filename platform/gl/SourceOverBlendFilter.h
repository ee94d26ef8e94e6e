#pragma once
// Lays input 1, taken as premultiplied, over input 0: every channel becomes
// overlay + (1 − overlay alpha) × base. Overlay texels whose alpha is at or below the
// threshold leave the base as it is, so the faint fringe of a cut-out picture does not tint
// the frame. This is how stickers are burned into camera frames.

#include "platform/gl/TwoInputFilter.h"

namespace platform {

class SourceOverBlendFilter : public TwoInputFilter {
public:
    // Its program, with the uniform "alphaThreshold", for blends on other two-input bases.
    static const char* const kFragmentShader;

    explicit SourceOverBlendFilter(std::shared_ptr<ProcessingContext> context, float alphaThreshold = 0.0f);
    void setAlphaThreshold(float threshold) { uniforms().setFloat("alphaThreshold", threshold); }
};

}  // namespace platform
