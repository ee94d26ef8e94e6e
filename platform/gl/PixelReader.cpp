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
      swapRedAndBlue_(swapRedAndBlue) {}

void PixelReader::setFrameHandler(FrameHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<std::uint8_t> PixelReader::lastPixels(GLSize* size) const {
    std::lock_guard lock(mutex_);
    if (size) *size = size_;
    return pixels_;
}

void PixelReader::frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime time) {
    deliver(*output, false, time);
    Filter::frameDrawn(output, time);
}

void PixelReader::inputReadInPlace(const std::shared_ptr<Framebuffer>& input, FrameTime time) {
    deliver(*input, swapRedAndBlue_, time);
}

void PixelReader::deliver(const Framebuffer& frame, bool blueFirst, FrameTime time) {
    if (auto status = frame.readPixels(spare_, blueFirst); !status) {
        recordStatus(status);
        return;
    }
    FrameHandler handler;
    {
        std::lock_guard lock(mutex_);
        // The two buffers take turns, so no frame allocates or copies.
        pixels_.swap(spare_);
        size_ = frame.size();
        handler = handler_;
    }
    // Only this queue writes pixels_, so the handler may read it unlocked.
    if (handler) handler(pixels_, size_, time);
}

}  // namespace platform
