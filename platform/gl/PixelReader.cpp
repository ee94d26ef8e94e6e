/*
 * Reads each frame back into a pooled buffer, keeps it as the latest one and passes it to up to
 * two handlers. Frames come either from the filter's own drawing or straight from its input, and
 * both ways meet in `deliver`. The mutex guards the handlers, the latest buffer and its size.
 */
#include "platform/gl/PixelReader.h"

namespace platform {

const char* const PixelReader::kRedBlueSwapFragmentShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate).bgra;
}
)";

PixelReader::PixelReader(std::shared_ptr<ProcessingContext> context, bool swapRedAndBlue)
    : Filter(std::move(context), swapRedAndBlue ? kRedBlueSwapFragmentShader : kPassthroughFragmentShader),
      swapRedAndBlue_(swapRedAndBlue),
      pool_(BufferPool::make(kPoolSize)) {}

void PixelReader::setFrameHandler(FrameHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void PixelReader::setSharedFrameHandler(SharedFrameHandler handler) {
    std::lock_guard lock(mutex_);
    sharedHandler_ = std::move(handler);
}

std::vector<std::uint8_t> PixelReader::lastPixels(GLSize* size) const {
    std::lock_guard lock(mutex_);
    if (size) *size = size_;
    return latest_ ? *latest_ : std::vector<std::uint8_t>{};
}

void PixelReader::frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime time) {
    // The program has already swapped the channels if asked to, so a swap here would undo it.
    deliver(*output, false, time);
    Filter::frameDrawn(output, time);
}

void PixelReader::inputReadInPlace(const std::shared_ptr<Framebuffer>& input, FrameTime time) {
    deliver(*input, swapRedAndBlue_, time);
}

void PixelReader::deliver(const Framebuffer& frame, bool blueFirst, FrameTime time) {
    auto buffer = pool_->take(static_cast<std::size_t>(frame.size().width) * frame.size().height * 4);
    if (auto status = frame.readPixels(*buffer, blueFirst); !status) {
        // A failed read calls no handler and leaves the previous frame as the latest.
        recordStatus(status);
        return;
    }
    FrameHandler handler;
    SharedFrameHandler sharedHandler;
    {
        std::lock_guard lock(mutex_);
        latest_ = buffer;
        size_ = frame.size();
        // Handlers are copied under the lock and called after it is released, so a handler may
        // itself call `lastPixels` or replace a handler without deadlock.
        handler = handler_;
        sharedHandler = sharedHandler_;
    }
    if (handler) handler(*buffer, frame.size(), time);
    if (sharedHandler) sharedHandler(std::move(buffer), frame.size(), time);
}

}  // namespace platform
