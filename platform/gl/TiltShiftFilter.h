#pragma once
// A miniature-scene look: a horizontal band stays sharp and the picture blurs above and below
// it. With y the row in texture coordinates (0 top, 1 bottom), the blurred picture is mixed in
// by 1 − smoothstep(top − fall-off, top, y) + smoothstep(bottom, bottom + fall-off, y).
// A group of a Gaussian blur and the mix; both take the group's input.

#include "platform/gl/FilterGroup.h"
#include "platform/gl/GaussianBlurFilter.h"
#include "platform/gl/TwoInputFilter.h"

namespace platform {

class TiltShiftFilter : public FilterGroup {
public:
    // The blur radius shapes the blur's program, so it is fixed here.
    static Result<std::shared_ptr<TiltShiftFilter>> make(std::shared_ptr<ProcessingContext> context,
                                                         float blurRadiusInPixels = 7.0f);

    // Defaults 0.4, 0.6 and 0.2.
    void setTopFocusLevel(float level) { mix_->uniforms().setFloat("topFocusLevel", level); }
    void setBottomFocusLevel(float level) { mix_->uniforms().setFloat("bottomFocusLevel", level); }
    void setFocusFallOffRate(float rate) { mix_->uniforms().setFloat("focusFallOffRate", rate); }

    TiltShiftFilter(std::shared_ptr<ProcessingContext> context, std::shared_ptr<GaussianBlurFilter> blur,
                    std::shared_ptr<TwoInputFilter> mix);

private:
    std::shared_ptr<GaussianBlurFilter> blur_;
    std::shared_ptr<TwoInputFilter> mix_;
};

}  // namespace platform
