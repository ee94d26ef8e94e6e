/*
 * Builds a small graph of a blur and a two-input mix and wraps it as one filter. The incoming
 * frame goes to both: the mix takes it sharp as input 0 and waits for the blurred copy as input 1.
 * The focus setters write straight to the mix's uniforms, so moving the band needs no new program.
 */
#include "platform/gl/TiltShiftFilter.h"

namespace platform {

namespace {
const char* const kTiltShiftMixShader = R"(
precision highp float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float topFocusLevel;
uniform float bottomFocusLevel;
uniform float focusFallOffRate;
void main() {
    vec4 sharp = texture2D(inputImageTexture, textureCoordinate);
    vec4 blurred = texture2D(inputImageTexture2, textureCoordinate2);
    float y = textureCoordinate2.y;
    float amount = 1.0 - smoothstep(topFocusLevel - focusFallOffRate, topFocusLevel, y);
    amount += smoothstep(bottomFocusLevel, bottomFocusLevel + focusFallOffRate, y);
    gl_FragColor = mix(sharp, blurred, amount);
}
)";
}  // namespace

Result<std::shared_ptr<TiltShiftFilter>> TiltShiftFilter::make(std::shared_ptr<ProcessingContext> context,
                                                               float blurRadiusInPixels) {
    auto blur = Filter::make<GaussianBlurFilter>(context, blurRadiusInPixels);
    if (!blur) return blur.error();
    auto mix = Filter::make<TwoInputFilter>(context, kTiltShiftMixShader);
    if (!mix) return mix.error();
    // The context is moved only now, because both make calls above still needed it.
    auto group = std::make_shared<TiltShiftFilter>(std::move(context), *blur, *mix);
    // The blurred copy is the mix's second input; the group's own input is its first.
    (*blur)->addTarget(*mix, 1);
    group->addFilter(*blur);
    group->addFilter(*mix);
    group->setInitialFilters({*blur, *mix});
    group->setTerminalFilter(*mix);
    // Set after construction because the setters reach the uniforms through mix_.
    group->setTopFocusLevel(0.4f);
    group->setBottomFocusLevel(0.6f);
    group->setFocusFallOffRate(0.2f);
    return group;
}

TiltShiftFilter::TiltShiftFilter(std::shared_ptr<ProcessingContext> context, std::shared_ptr<GaussianBlurFilter> blur,
                                 std::shared_ptr<TwoInputFilter> mix)
    : FilterGroup(std::move(context)), blur_(std::move(blur)), mix_(std::move(mix)) {}

}  // namespace platform
