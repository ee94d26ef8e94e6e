/*
 * Runs a single fragment pass whose one setting, the contrast factor, is a uniform, so changing it
 * needs no new program.
 */
#include "platform/gl/ContrastFilter.h"

namespace platform {

namespace {
// At contrast 2 a channel of 0.75 becomes 1.0, while 0.5 stays 0.5.
const char* const kContrastShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float contrast;
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4((color.rgb - vec3(0.5)) * contrast + vec3(0.5), color.a);
}
)";
}  // namespace

ContrastFilter::ContrastFilter(std::shared_ptr<ProcessingContext> context, float contrast)
    : Filter(std::move(context), kContrastShader) {
    setContrast(contrast);
}

}  // namespace platform
