/*
 * Bends the coordinate at which a single pass reads its input; the uniforms set in the constructor
 * shape the twist.
 */
#include "platform/gl/SwirlFilter.h"

namespace platform {

namespace {
// With radius 0.5 and angle 1, a point 0.25 from the centre has falloff 0.5 and turns by 0.25 × 8
// = 2 radians. A radius of 0 never enters the branch, so nothing is divided by it.
const char* const kSwirlShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float radius;
uniform float angle;
void main() {
    vec2 coordinate = textureCoordinate;
    float dist = distance(center, coordinate);
    if (dist < radius) {
        float falloff = (radius - dist) / radius;
        float theta = falloff * falloff * angle * 8.0;
        float s = sin(theta);
        float c = cos(theta);
        vec2 offset = coordinate - center;
        coordinate = center + vec2(dot(offset, vec2(c, -s)), dot(offset, vec2(s, c)));
    }
    gl_FragColor = texture2D(inputImageTexture, coordinate);
}
)";
}  // namespace

SwirlFilter::SwirlFilter(std::shared_ptr<ProcessingContext> context) : Filter(std::move(context), kSwirlShader) {
    setCenter({0.5f, 0.5f});
    setRadius(0.5f);
    setAngle(1.0f);
}

}  // namespace platform
