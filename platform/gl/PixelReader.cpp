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
    : Filter(std::move(context), swapRedAndBlue ? kRedBlueSwapFragmentShader : kPassthroughFragmentShader) {}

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
    auto pixels = output->readRGBA();
    FrameHandler handler;
    {
        std::lock_guard lock(mutex_);
        pixels_ = pixels;
        size_ = output->size();
        handler = handler_;
    }
    if (handler) handler(pixels, output->size(), time);
    Filter::frameDrawn(output, time);
}

}  // namespace platform
