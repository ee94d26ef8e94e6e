#pragma once
// The end of a chain that needs the pixels on the CPU (the movie writer, tests): draws its
// input at the input's size and reads it back as tightly packed rows, first row first. With
// red and blue swapped the bytes come out in B, G, R, A order, as the writer's buffers want.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gl/Filter.h"

namespace platform {

class PixelReader : public Filter {
public:
    using FrameHandler = std::function<void(const std::vector<std::uint8_t>& pixels, GLSize size, FrameTime time)>;

    static const char* const kRedBlueSwapFragmentShader;

    PixelReader(std::shared_ptr<ProcessingContext> context, bool swapRedAndBlue);

    // Called on the processing queue with each frame read back.
    void setFrameHandler(FrameHandler handler);
    // The last frame read back and its size (empty before the first).
    std::vector<std::uint8_t> lastPixels(GLSize* size = nullptr) const;

protected:
    void frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime time) override;
    bool mayReadInputInPlace() const override { return true; }
    // Reads the input with the swap the program would have made.
    void inputReadInPlace(const std::shared_ptr<Framebuffer>& input, FrameTime time) override;

private:
    void deliver(const Framebuffer& frame, bool blueFirst, FrameTime time);

    const bool swapRedAndBlue_;
    mutable std::mutex mutex_;
    FrameHandler handler_;
    std::vector<std::uint8_t> pixels_;  // written on the processing queue only, under the mutex
    std::vector<std::uint8_t> spare_;   // the buffer the next frame is read into (processing queue)
    GLSize size_;
};

}  // namespace platform
