/*
 * Blends two inputs in one pass, using the two-input base for pairing the frames and this program
 * for the colour.
 */
#include "platform/gl/SourceOverBlendFilter.h"

namespace platform {

// Half-transparent red, stored premultiplied as (0.5, 0, 0, 0.5), over opaque white gives (1, 0.5,
// 0.5, 1).
const char* const SourceOverBlendFilter::kFragmentShader = R"(
precision highp float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float alphaThreshold;
void main() {
    vec4 base = texture2D(inputImageTexture, textureCoordinate);
    vec4 overlay = texture2D(inputImageTexture2, textureCoordinate2);
    gl_FragColor = overlay.a > alphaThreshold ? overlay + (1.0 - overlay.a) * base : base;
}
)";

SourceOverBlendFilter::SourceOverBlendFilter(std::shared_ptr<ProcessingContext> context, float alphaThreshold)
    : TwoInputFilter(std::move(context), kFragmentShader) {
    setAlphaThreshold(alphaThreshold);
}

}  // namespace platform
