/*
 * Pairs the frames of two inputs and draws them with one program. Input 0 goes through the base
 * class, while input 1's framebuffer, rotation and time are kept here. Each arrival updates the
 * received flags and times, and newFrameReadyAtTime decides from them whether to draw. After a
 * draw, live frames are let go and still pictures stay for the next one. bindExtraInputs then adds
 * the second texture and its coordinates to the base's draw.
 */
#include "platform/gl/TwoInputFilter.h"

#include "platform/gl/TexelSampling.h"

namespace platform {

const char* const TwoInputFilter::kTwoInputVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
attribute vec4 inputTextureCoordinate2;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    textureCoordinate2 = inputTextureCoordinate2.xy;
}
)";

TwoInputFilter::TwoInputFilter(std::shared_ptr<ProcessingContext> context, std::string fragmentShader,
                               std::string vertexShader)
    : Filter(std::move(context), std::move(fragmentShader), std::move(vertexShader)) {}

TwoInputFilter::~TwoInputFilter() {
    // The reference is moved out and reset inside sync, so this filter's hold on the framebuffer
    // ends there and not when the local goes out of scope.
    auto second = std::move(second_);
    context_->sync([&] {
        if (second) second->unlock();
        second.reset();
    });
}

std::vector<std::string> TwoInputFilter::attributeNames() const {
    auto names = Filter::attributeNames();
    // Its place in the list matters: bindExtraInputs feeds this attribute at location 2.
    names.push_back("inputTextureCoordinate2");
    return names;
}

void TwoInputFilter::setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int textureIndex) {
    if (textureIndex == 0) {
        Filter::setInputFramebuffer(std::move(framebuffer), 0);
        return;
    }
    // A stored framebuffer carries one lock from this filter, given back when it is replaced or
    // used up. Null just releases the old one.
    if (second_) second_->unlock();
    second_ = std::move(framebuffer);
    if (second_) second_->lock();
}

void TwoInputFilter::didConnectAtTextureIndex(int textureIndex) {
    // From here on nextAvailableTextureIndex offers 1, until input 0 gets an empty size.
    if (textureIndex == 0) hasFirstInput_ = true;
}

void TwoInputFilter::setInputSize(GLSize size, int textureIndex) {
    // Only input 0 decides the size; an empty size frees it for the next source.
    if (textureIndex != 0) return;
    if (size.empty()) hasFirstInput_ = false;
    Filter::setInputSize(size, 0);
}

void TwoInputFilter::setInputRotation(ImageRotation rotation, int textureIndex) {
    if (textureIndex == 0) {
        Filter::setInputRotation(rotation, 0);
    } else {
        secondRotation_ = rotation;
    }
}

void TwoInputFilter::newFrameReadyAtTime(FrameTime time, int textureIndex) {
    if (firstReceived_ && secondReceived_) return;
    bool first = textureIndex == 0;
    if (first) {
        firstReceived_ = true;
        firstTime_ = time;
        if (secondCheckDisabled_) secondReceived_ = true;
    } else {
        secondReceived_ = true;
        secondTime_ = time;
        if (firstCheckDisabled_) firstReceived_ = true;
    }
    const auto& otherTime = first ? secondTime_ : firstTime_;
    bool otherIsStill = otherTime && *otherTime == kIndefiniteFrameTime;
    // A camera frame on input 0 draws at once when input 1 is still, though secondReceived_ is
    // false. Two still pictures have no such shortcut and wait until both have come.
    bool produce = (firstReceived_ && secondReceived_) || (time != kIndefiniteFrameTime && otherIsStill);
    if (!produce || !input_ || !second_) return;
    // Input 0's time leads, unless it is a still picture and input 1 has a time to give.
    FrameTime outputTime =
        (firstTime_ && *firstTime_ == kIndefiniteFrameTime && secondTime_) ? *secondTime_ : firstTime_.value_or(time);
    // A still picture is delivered once, and an unchecked input may not deliver again: keep
    // their textures for the frames to come.
    bool keepFirst = firstTime_ == kIndefiniteFrameTime || firstCheckDisabled_;
    auto keptFirst = keepFirst ? input_ : nullptr;
    // This extra lock holds the framebuffer across renderAndInform, after which it becomes input_
    // again.
    if (keptFirst) keptFirst->lock();
    renderAndInform(outputTime);
    if (keptFirst) input_ = std::move(keptFirst);
    if (secondTime_ != kIndefiniteFrameTime && !secondCheckDisabled_) {
        second_->unlock();
        second_.reset();
    }
    // The times are not cleared: a remembered indefinite time is what lets the next live frame
    // draw alone.
    firstReceived_ = secondReceived_ = false;
}

bool TwoInputFilter::foldableInput(GLSize size, int textureIndex) const {
    // With the first check off a kept input 0 is drawn again when input 1 comes: it must be held.
    return second_ && secondTime_ == kIndefiniteFrameTime && !firstCheckDisabled_ &&
           readsInputPlainly(size, textureIndex, kTwoInputVertexShader);
}

void TwoInputFilter::frameFolded(FrameTime time) {
    // As a frame of input 0 paired with the still picture: drawn at once at its own time.
    firstTime_ = time;
    // second_ and its time are left alone, so the still picture serves the next folded frame too.
    firstReceived_ = secondReceived_ = false;
}

// second_ must be set, as it is used unchecked; newFrameReadyAtTime and foldableInput both test it
// first. The prefix finds this stage's own sampler in a composed shader.
void TwoInputFilter::bindExtraInputs(GLProgram& program, GLSize size, std::string_view prefix,
                                     const CropRegion& region) {
    // GL reads the attribute at the draw, after this returns.
    secondCoordinates_ = coordinatesOfRegion(textureCoordinatesFor(secondRotation_), region);
    const auto& coordinates = secondCoordinates_;
    auto sampler = std::string(prefix) + "inputImageTexture2";
    // Selected before the bind, which acts on the active unit; the sampler is then given the same
    // number, 3.
    glActiveTexture(GL_TEXTURE3);
    // A region covering part of the frame has coordinates other than 0 and 1, so mapsTexelToTexel
    // says no.
    second_->bindForSampling(program.samplesAtPassedCoordinate(sampler, "inputTextureCoordinate2") &&
                             mapsTexelToTexel(coordinates, second_->size(), size));
    glUniform1i(program.uniform(sampler), 3);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, coordinates.data());
}

}  // namespace platform
