/*
 * Runs one fragment program in two passes and gives each pass its own `texelOffset`, so that
 * together they cover both axes. `tapShader` writes the text of such a program, and `setInputSize`
 * derives both offsets from the input and output sizes.
 */
#include "platform/gl/SeparableFilter.h"

namespace platform {

SeparableFilter::SeparableFilter(std::shared_ptr<ProcessingContext> context, const std::string& fragmentShader)
    : TwoPassFilter(std::move(context), fragmentShader, fragmentShader) {}

std::string SeparableFilter::tapShader(const std::string& start, int reach,
                                       const std::function<std::string(const std::string&, int)>& tap,
                                       const std::string& result) {
    std::string shader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 texelOffset;
void main() {
    vec4 center = texture2D(inputImageTexture, textureCoordinate);
)";
    shader += "    " + start + "\n";
    // Each step adds one tap on either side, so a reach of 2 gives four taps besides the centre,
    // nearest first.
    for (int step = 1; step <= reach; ++step) {
        // The ".0" makes the step a float literal; GLSL ES 1.00 does not convert int to float
        // implicitly.
        std::string offset = "texelOffset * " + std::to_string(step) + ".0";
        for (const char* sign : {" + ", " - "})
            shader += "    " +
                      tap(std::string("texture2D(inputImageTexture, textureCoordinate") + sign + offset + ")", step) +
                      "\n";
    }
    return shader + "    gl_FragColor = " + result + ";\n}\n";
}

void SeparableFilter::setInputSize(GLSize size, int textureIndex) {
    TwoPassFilter::setInputSize(size, textureIndex);
    GLSize output = outputFrameSize();
    if (size.empty() || output.empty()) return;
    // For an input 1280 texels wide the first pass steps by 1/1280 horizontally. The second pass
    // samples the first one's result, so its step comes from the output size.
    uniforms().setVec2("texelOffset", {1.0f / float(size.width), 0.0f});
    // The input's columns lie along the output's rows when the rotation swaps the axes.
    if (rotationSwapsWidthAndHeight(inputRotation_)) {
        secondPassUniforms().setVec2("texelOffset", {1.0f / float(output.width), 0.0f});
    } else {
        secondPassUniforms().setVec2("texelOffset", {0.0f, 1.0f / float(output.height)});
    }
}

}  // namespace platform
