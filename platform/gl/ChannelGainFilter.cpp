/*
 * Scales a frame's red, green and blue by three uniforms, which the setters in the header write by
 * name.
 */
#include "platform/gl/ChannelGainFilter.h"

namespace platform {

namespace {
const char* const kChannelGainShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float red;
uniform float green;
uniform float blue;
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(color.r * red, color.g * green, color.b * blue, color.a);
}
)";
}  // namespace

ChannelGainFilter::ChannelGainFilter(std::shared_ptr<ProcessingContext> context)
    : Filter(std::move(context), kChannelGainShader) {
    // GLSL uniforms start at zero, so without these a new filter would draw black.
    setRed(1.0f);
    setGreen(1.0f);
    setBlue(1.0f);
}

}  // namespace platform
