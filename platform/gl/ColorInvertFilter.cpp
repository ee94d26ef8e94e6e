/*
 * One fragment shader with no settings does all the work, subtracting the colour from one, so 0.2
 * comes out as 0.8.
 */
#include "platform/gl/ColorInvertFilter.h"

namespace platform {

namespace {
const char* const kInvertShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(vec3(1.0) - color.rgb, color.a);
}
)";
}  // namespace

ColorInvertFilter::ColorInvertFilter(std::shared_ptr<ProcessingContext> context)
    : Filter(std::move(context), kInvertShader) {}

}  // namespace platform
