#pragma once
// The end of a chain that needs the pixels on the CPU (the movie writer, tests): draws its
// input at the input's size and reads it back as tightly packed rows, first row first. With
// red and blue swapped the bytes come out in B, G, R, A order, as the writer's buffers want.
// Frames are read into a small pool of buffers: a buffer comes back to the pool when the last
// holder of a frame lets go, so a steady stream neither allocates nor copies.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/BufferPool.h"
#include "platform/gl/Filter.h"

namespace platform {

class PixelReader : public Filter {
public:
    using FrameHandler = std::function<void(const std::vector<std::uint8_t>& pixels, GLSize size, FrameTime time)>;
    using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;
    // For holders that keep the frame past the call (a writer's queue): the buffer itself.
    using SharedFrameHandler = std::function<void(Pixels pixels, GLSize size, FrameTime time)>;

    static const char* const kRedBlueSwapFragmentShader;

    PixelReader(std::shared_ptr<ProcessingContext> context, bool swapRedAndBlue);

    // Called on the processing queue with each frame read back.
    void setFrameHandler(FrameHandler handler);
    void setSharedFrameHandler(SharedFrameHandler handler);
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
    SharedFrameHandler sharedHandler_;
    Pixels latest_;  // set on the processing queue only, under the mutex
    GLSize size_;
    // Beyond this many frames let go at once, buffers are freed.
    static constexpr std::size_t kPoolSize = 10;
    const std::shared_ptr<BufferPool> pool_;
};

}  // namespace platform
