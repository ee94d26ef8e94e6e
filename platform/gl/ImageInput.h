#pragma once
// What a stage of the GPU pipeline takes frames through. A source hands each target its
// framebuffer (the target locks it while it needs it), the size and then the frame time;
// every call arrives on the processing queue.

#include <limits>
#include <memory>

#include "platform/gl/Framebuffer.h"
#include "platform/gl/ImageRotation.h"

namespace platform {

// Seconds on the source's clock; a still picture's frames carry the indefinite time.
using FrameTime = double;
inline constexpr FrameTime kIndefiniteFrameTime = std::numeric_limits<double>::infinity();

class ImageInput {
public:
    virtual ~ImageInput() = default;

    virtual void setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int textureIndex) = 0;
    // The size before the input's rotation; an empty size frees the input.
    virtual void setInputSize(GLSize size, int textureIndex) = 0;
    virtual void setInputRotation(ImageRotation rotation, int textureIndex) = 0;
    virtual void newFrameReadyAtTime(FrameTime time, int textureIndex) = 0;
    virtual int nextAvailableTextureIndex() const { return 0; }
    // A source was connected at `textureIndex`; stages with several inputs count it as taken.
    virtual void didConnectAtTextureIndex(int textureIndex) {}
    // The source has no more frames (end of a movie, a recording finished).
    virtual void endProcessing() {}

    // A disabled target gets no frames.
    virtual bool enabled() const { return true; }
    // A target that asks to be skipped keeps its last frame and gets no updates.
    virtual bool shouldIgnoreUpdatesToThisTarget() const { return false; }
    // Sources that can deliver luminance alone do so when every target wants it.
    virtual bool wantsMonochromeInput() const { return false; }
    virtual void setCurrentlyReceivingMonochromeInput(bool monochrome) {}
    // The size this input draws every frame at, whatever it is handed, when all it does with a
    // frame is resample it (a read-back at a fixed size); empty otherwise. A stage whose sole
    // target answers a size may draw at that size itself, and the target then reads the frame
    // as it is instead of drawing it once more.
    virtual GLSize maximumOutputSize() const { return {}; }
};

}  // namespace platform
