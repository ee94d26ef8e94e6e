/*
 * Hands two fragment programs to the two-pass base class: the first reduces the picture to grey,
 * the second turns differences between neighbouring greys into dark lines.
 */
#include "platform/gl/SketchFilter.h"

namespace platform {

namespace {

const char* const kLuminanceShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(vec3(dot(color.rgb, vec3(0.2125, 0.7154, 0.0721))), color.a);
}
)";

// Reading .r is enough because the luminance pass wrote the same grey to r, g and b. A vertical
// step from 0.0 to 0.1 gives v = 0.1 + 2 × 0.1 + 0.1 = 0.4 and h = 0, so at strength 1 the pixel
// is 0.6; a flat area gives 1.0.
const char* const kSobelSketchShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float edgeStrength;
float grey(float dx, float dy) {
    return texture2D(inputImageTexture, textureCoordinate + vec2(dx * texelWidth, dy * texelHeight)).r;
}
void main() {
    float topLeft = grey(-1.0, -1.0);
    float top = grey(0.0, -1.0);
    float topRight = grey(1.0, -1.0);
    float left = grey(-1.0, 0.0);
    float right = grey(1.0, 0.0);
    float bottomLeft = grey(-1.0, 1.0);
    float bottom = grey(0.0, 1.0);
    float bottomRight = grey(1.0, 1.0);
    float h = -topLeft - 2.0 * top - topRight + bottomLeft + 2.0 * bottom + bottomRight;
    float v = -bottomLeft - 2.0 * left - topLeft + bottomRight + 2.0 * right + topRight;
    gl_FragColor = vec4(vec3(1.0 - length(vec2(h, v)) * edgeStrength), 1.0);
}
)";

}  // namespace

SketchFilter::SketchFilter(std::shared_ptr<ProcessingContext> context)
    : NeighbourhoodFilter(std::move(context), kLuminanceShader, kSobelSketchShader) {
    // A GLSL uniform starts at 0, which would draw plain white.
    setEdgeStrength(1.0f);
}

}  // namespace platform
