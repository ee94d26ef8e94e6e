#pragma once
// The head of the camera chain for bi-planar 4:2:0 frames (NV12): the luminance plane goes
// up as a one-channel LUMINANCE texture and the interleaved chrominance plane (half width,
// half height) as a two-channel LUMINANCE_ALPHA texture, both clamped at the edges, and one
// program turns them into RGBA in a framebuffer of the frame's size, which the targets get.
// When every target wants monochrome input the frame is drawn as its grey luminance alone.
// Colour filters and a sticker blend that follow are drawn in the same pass (ComposedPass.h).

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/gl/ComposedPass.h"
#include "platform/gl/Framebuffer.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/ImageOutput.h"

namespace platform {

enum class YuvRange { Video, Full };  // luma 16-235 and chroma 16-240, or 0-255
enum class YuvMatrix { BT601, BT709 };

struct NV12Frame {
    GLSize size;
    const std::uint8_t* luma = nullptr;
    int lumaStride = 0;                    // bytes from row to row
    const std::uint8_t* chroma = nullptr;  // U, V pairs
    int chromaStride = 0;
};

// The column-major matrix taking (Y - offset, U - 128/255, V - 128/255) to RGB, and the luma offset.
struct YuvConversion {
    std::array<float, 9> matrix;
    float lumaOffset;
};
YuvConversion yuvConversion(YuvRange range, YuvMatrix matrix);

class YuvFrameSource : public ImageOutput {
public:
    static Result<std::shared_ptr<YuvFrameSource>> make(std::shared_ptr<ProcessingContext> context);
    // The conversion program, for sources that build on this one (processing queue or not).
    static Result<std::shared_ptr<GLProgram>> makeProgram(const std::shared_ptr<ProcessingContext>& context);
    // Without a program (its build failed) no frame can be converted: each is refused and
    // nothing reaches the targets.
    YuvFrameSource(std::shared_ptr<ProcessingContext> context, std::shared_ptr<GLProgram> program);
    ~YuvFrameSource() override;

    // Converts the frame and hands it to the targets, synchronously on the processing queue.
    Result<void> processFrame(const NV12Frame& frame, YuvRange range, YuvMatrix matrix, FrameTime time);
    bool hasConversionProgram() const { return program_ != nullptr; }
    // How many of the stages after the source the last frame was drawn through in the
    // conversion's own pass (0: each stage drew its own).
    int stagesFoldedIntoLastFrame() const { return foldedStages_; }

private:
    Result<void> upload(const NV12Frame& frame);
    bool everyTargetWantsMonochrome() const;

    std::shared_ptr<GLProgram> program_;
    std::unique_ptr<ComposedPass> composed_;
    std::shared_ptr<Framebuffer> luminance_;
    std::shared_ptr<Framebuffer> chrominance_;
    std::vector<std::uint8_t> packed_;
    std::atomic<int> foldedStages_{0};  // rows copied together when a plane has padding
};

}  // namespace platform
