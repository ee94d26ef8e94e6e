/*
 * Recolours a picture in one pass by using its luminance as the mixing factor between two colour
 * uniforms.
 */
#include "platform/gl/FalseColorFilter.h"

namespace platform {

namespace {
// With the default colours, pure green has luminance 0.7154 and becomes about (0.715, 0, 0.142).
const char* const kFalseColorShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec3 firstColor;
uniform vec3 secondColor;
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    float luminance = dot(color.rgb, vec3(0.2125, 0.7154, 0.0721));
    gl_FragColor = vec4(mix(firstColor, secondColor, luminance), color.a);
}
)";
}  // namespace

FalseColorFilter::FalseColorFilter(std::shared_ptr<ProcessingContext> context)
    : Filter(std::move(context), kFalseColorShader) {
    setFirstColor({0.0f, 0.0f, 0.5f});
    setSecondColor({1.0f, 0.0f, 0.0f});
}

}  // namespace platform
