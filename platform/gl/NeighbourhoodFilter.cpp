/*
 * Feeds the second pass the distance between neighbouring texels, from the output size or from
 * values set by hand.
 */
#include "platform/gl/NeighbourhoodFilter.h"

namespace platform {

NeighbourhoodFilter::NeighbourhoodFilter(std::shared_ptr<ProcessingContext> context, std::string firstFragmentShader,
                                         std::string secondFragmentShader)
    : TwoPassFilter(std::move(context), std::move(firstFragmentShader), std::move(secondFragmentShader)) {}

void NeighbourhoodFilter::setTexelWidth(float width) {
    // One flag covers both steps: after this call alone, the height keeps its last value, or 0 if
    // no size has come yet.
    sizeOverridden_ = true;
    useTexelWidth(width);
}

void NeighbourhoodFilter::setTexelHeight(float height) {
    sizeOverridden_ = true;
    useTexelHeight(height);
}

void NeighbourhoodFilter::useTexelWidth(float width) {
    texelWidth_ = width;
    secondPassUniforms().setFloat("texelWidth", width);
}

void NeighbourhoodFilter::useTexelHeight(float height) {
    texelHeight_ = height;
    secondPassUniforms().setFloat("texelHeight", height);
}

void NeighbourhoodFilter::setInputSize(GLSize size, int textureIndex) {
    TwoPassFilter::setInputSize(size, textureIndex);
    // Asked after the base class has taken the new size. An empty output keeps the previous steps
    // and avoids dividing by zero.
    GLSize output = outputFrameSize();
    if (sizeOverridden_ || output.empty()) return;
    // An output of 640 by 480 gives steps of 0.0015625 and about 0.00208.
    useTexelWidth(1.0f / float(output.width));
    useTexelHeight(1.0f / float(output.height));
}

}  // namespace platform
