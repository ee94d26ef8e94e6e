/*
 * Samples the input at a coordinate moved along the line through a centre, by a factor that
 * depends on the distance from it. The constructor gives every uniform a value, and each new input
 * size refreshes the aspect ratio.
 */
#include "platform/gl/PinchDistortionFilter.h"

namespace platform {

namespace {
// With scale 0.5 the factor is 1.5 at the centre, 1.0 at distance 0.5 and 0.75 at distance 0.75.
const char* const kPinchShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float radius;
uniform float scale;
uniform float aspectRatio;
void main() {
    vec2 rounded = vec2(textureCoordinate.x, textureCoordinate.y * aspectRatio + 0.5 - 0.5 * aspectRatio);
    float dist = distance(center, rounded);
    vec2 coordinate = textureCoordinate;
    if (dist < radius) {
        float factor = 1.0 + ((0.5 - dist) / 0.5) * scale;
        coordinate = center + (coordinate - center) * factor;
    }
    gl_FragColor = texture2D(inputImageTexture, coordinate);
}
)";
}  // namespace

PinchDistortionFilter::PinchDistortionFilter(std::shared_ptr<ProcessingContext> context)
    : Filter(std::move(context), kPinchShader) {
    setCenter({0.5f, 0.5f});
    setRadius(1.0f);
    setScale(0.5f);
    uniforms().setFloat("aspectRatio", 1.0f);
}

void PinchDistortionFilter::setInputSize(GLSize size, int textureIndex) {
    Filter::setInputSize(size, textureIndex);
    GLSize frame = outputFrameSize();
    // An empty frame keeps the previous ratio, which avoids dividing by zero. A 720x1280 frame
    // gives about 1.78.
    if (!frame.empty()) uniforms().setFloat("aspectRatio", float(frame.height) / float(frame.width));
}

}  // namespace platform
