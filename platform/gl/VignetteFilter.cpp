/*
 * Blends each pixel towards a fixed colour by its distance from a centre, all in one fragment
 * shader fed by four uniforms.
 */
#include "platform/gl/VignetteFilter.h"

namespace platform {

namespace {
const char* const kVignetteShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 vignetteCenter;
uniform vec3 vignetteColor;
uniform float vignetteStart;
uniform float vignetteEnd;
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    float amount = smoothstep(vignetteStart, vignetteEnd, distance(textureCoordinate, vignetteCenter));
    gl_FragColor = vec4(mix(color.rgb, vignetteColor, amount), color.a);
}
)";
}  // namespace

VignetteFilter::VignetteFilter(std::shared_ptr<ProcessingContext> context)
    : Filter(std::move(context), kVignetteShader) {
    // With these defaults nothing changes within 0.3 of the centre, and at distance 0.525 the
    // colour is half black.
    setCenter({0.5f, 0.5f});
    setColor({0.0f, 0.0f, 0.0f});
    setStart(0.3f);
    setEnd(0.75f);
}

}  // namespace platform
