/*
 * Turns the part of a frame whose chroma lies close to a key colour into grey, in one fragment
 * shader driven by three uniforms. Each setter writes both a member, for the getters, and the
 * uniform of the same name, for the drawing; the constructor goes through the setters so that the
 * two start out equal.
 */
#include "app/recording/effects/VQRedOnlyFilter.h"

namespace tavo {

namespace {

// With the default key, whose chroma is about (−0.35, 0.12), pure green lies 0.45 away, under the
// threshold of 0.485, and turns fully grey; pure red lies 0.90 away, past 0.585, and keeps its
// colour. Smoothing has to be above 0, as smoothstep is undefined for equal edges.
const char* const kColorKeyShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float thresholdSensitivity;
uniform float smoothing;
uniform vec3 colorToReplace;
vec2 chroma(vec3 color) {
    float y = 0.2989 * color.r + 0.5866 * color.g + 0.1145 * color.b;
    return vec2(0.7132 * (color.r - y), 0.5647 * (color.b - y));
}
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    vec3 grey = vec3(dot(color.rgb, vec3(0.2125, 0.7154, 0.0721)));
    float blend = 1.0 - smoothstep(thresholdSensitivity, thresholdSensitivity + smoothing,
                                   distance(chroma(color.rgb), chroma(colorToReplace)));
    gl_FragColor = vec4(color.rgb + blend * (grey - color.rgb), 1.0);
}
)";

}  // namespace

VQRedOnlyFilter::VQRedOnlyFilter(std::shared_ptr<platform::ProcessingContext> context)
    : Filter(std::move(context), kColorKeyShader) {
    setThresholdSensitivity(kDefaultThresholdSensitivity);
    setSmoothing(kDefaultSmoothing);
    setColorToReplaceRed(kDefaultColorToReplace[0], kDefaultColorToReplace[1], kDefaultColorToReplace[2]);
}

void VQRedOnlyFilter::setThresholdSensitivity(float threshold) {
    thresholdSensitivity_ = threshold;
    uniforms().setFloat("thresholdSensitivity", threshold);
}

void VQRedOnlyFilter::setSmoothing(float smoothing) {
    smoothing_ = smoothing;
    uniforms().setFloat("smoothing", smoothing);
}

std::array<float, 3> VQRedOnlyFilter::colorToReplace() const {
    std::lock_guard lock(mutex_);
    return colorToReplace_;
}

void VQRedOnlyFilter::setColorToReplaceRed(float red, float green, float blue) {
    {
        // The lock keeps a reader from getting a mix of two colours.
        std::lock_guard lock(mutex_);
        colorToReplace_ = {red, green, blue};
    }
    uniforms().setVec3("colorToReplace", {red, green, blue});
}

}  // namespace tavo
