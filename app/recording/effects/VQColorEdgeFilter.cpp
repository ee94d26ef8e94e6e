/*
 * Supplies two fragment shaders to the neighbourhood filter: one copies the picture with alpha
 * forced to 1, the other measures edges.
 */
#include "app/recording/effects/VQColorEdgeFilter.h"

namespace tavo {

namespace {

const char* const kOpaqueCopyShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    gl_FragColor = vec4(texture2D(inputImageTexture, textureCoordinate).rgb, 1.0);
}
)";

// h is the bottom row minus the top row, v the right column minus the left. With a left column of
// 0.2, a right column of 0.6 and equal rows, h is 0 and v is 3 × 0.4, so the strength is 1.2.
const char* const kPrewittShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float texelWidth;
uniform float texelHeight;
vec3 tap(float dx, float dy) {
    return texture2D(inputImageTexture, textureCoordinate + vec2(dx * texelWidth, dy * texelHeight)).rgb;
}
void main() {
    vec3 topLeft = tap(-1.0, -1.0);
    vec3 top = tap(0.0, -1.0);
    vec3 topRight = tap(1.0, -1.0);
    vec3 left = tap(-1.0, 0.0);
    vec3 right = tap(1.0, 0.0);
    vec3 bottomLeft = tap(-1.0, 1.0);
    vec3 bottom = tap(0.0, 1.0);
    vec3 bottomRight = tap(1.0, 1.0);
    vec3 h = -topLeft - top - topRight + bottomLeft + bottom + bottomRight;
    vec3 v = -bottomLeft - left - topLeft + bottomRight + right + topRight;
    gl_FragColor = vec4(sqrt(h * h + v * v), 1.0);
}
)";

}  // namespace

VQColorEdgeFilter::VQColorEdgeFilter(std::shared_ptr<platform::ProcessingContext> context)
    : NeighbourhoodFilter(std::move(context), kOpaqueCopyShader, kPrewittShader) {}

}  // namespace tavo
