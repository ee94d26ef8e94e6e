#pragma once
// Small pictures, a fixture with its own processing context, and a source that sends frames
// at chosen times, for the pipeline tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/ImageOutput.h"
#include "platform/gl/PictureSource.h"
#include "platform/gl/PixelReader.h"
#include "platform/gl/ProcessingContext.h"
#include "platform/gl/YuvFrameSource.h"

namespace platform::gltest {

struct Picture {
    GLSize size;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * size.width + x) * 4]; }
};

// A picture whose every pixel differs: red and green tell the column and row apart.
Picture gradientPicture(GLSize size);
Picture solidPicture(GLSize size, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// The same turn on the CPU: output (u, v) samples the input where the rotation says.
Picture rotateOnCpu(const Picture& in, ImageRotation rotation);

// A frame with luma from black to white across it and chroma sweeping both axes, over the
// whole legal range of `range` (RGB still clips where the chroma is extreme).
struct Nv12 {
    GLSize size;
    int lumaStride, chromaStride;
    std::vector<std::uint8_t> luma, chroma;
    NV12Frame planes() const { return {size, luma.data(), lumaStride, chroma.data(), chromaStride}; }
};
Nv12 sweepFrame(GLSize size, int padding, YuvRange range);

// Sends a framebuffer to its targets at a chosen time, as a moving source does.
class FrameSender : public ImageOutput {
public:
    using ImageOutput::ImageOutput;
    void send(const std::shared_ptr<Framebuffer>& framebuffer, FrameTime time) {
        context_->sync([&] { informTargets(framebuffer, framebuffer->size(), time); });
    }
    void finish() {
        context_->sync([&] { endProcessingOfTargets(); });
    }
};

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<PictureSource> picture(const Picture& source);
    std::shared_ptr<PixelReader> reader(bool swapRedAndBlue = false);
    // A framebuffer of the cache holding `source` (locked once by the caller's handle).
    std::shared_ptr<Framebuffer> upload(const Picture& source);
    // Every channel of `actual` within `tolerance` of `expected`; reports the first miss.
    static void expectPixels(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                             int tolerance, const std::string& what);

    std::shared_ptr<ProcessingContext> context;
    int framebuffersBefore = 0;
    int programsBefore = 0;
};

}  // namespace platform::gltest
