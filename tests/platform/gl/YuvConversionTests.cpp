extern "C" {
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {
namespace {

std::vector<std::uint8_t> convertWithSwscale(const Nv12& frame, YuvRange range, YuvMatrix matrix) {
    auto* context =
        sws_getContext(frame.size.width, frame.size.height, AV_PIX_FMT_NV12, frame.size.width, frame.size.height,
                       AV_PIX_FMT_RGBA, SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    EXPECT_NE(context, nullptr);
    const int* coefficients = sws_getCoefficients(matrix == YuvMatrix::BT601 ? SWS_CS_ITU601 : SWS_CS_ITU709);
    sws_setColorspaceDetails(context, coefficients, range == YuvRange::Full ? 1 : 0, coefficients, 1, 0, 1 << 16,
                             1 << 16);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame.size.width) * frame.size.height * 4);
    const std::uint8_t* planes[] = {frame.luma.data(), frame.chroma.data()};
    int strides[] = {frame.lumaStride, frame.chromaStride};
    std::uint8_t* out[] = {rgba.data()};
    int outStrides[] = {frame.size.width * 4};
    sws_scale(context, planes, strides, 0, frame.size.height, out, outStrides);
    sws_freeContext(context);
    return rgba;
}

struct ConversionCase {
    const char* name;
    YuvRange range;
    YuvMatrix matrix;
};

class YuvConversionTest : public PipelineTest, public ::testing::WithParamInterface<ConversionCase> {};

// swscale works in fixed point: at the strongest chroma of video range it lands up to three
// levels short of the exact result, which the GPU gives (1.596 × 112 = 178.75 gives 179
// where swscale says 176).
constexpr int kSwscaleTolerance = 3;

TEST_P(YuvConversionTest, TheGpuConversionMatchesSwscaleOnTheSameFrame) {
    const auto& c = GetParam();
    auto frame = sweepFrame({32, 16}, 8, c.range);
    auto source = *YuvFrameSource::make(context);
    auto out = reader();
    source->addTarget(out);
    NV12Frame planes{frame.size, frame.luma.data(), frame.lumaStride, frame.chroma.data(), frame.chromaStride};
    auto status = source->processFrame(planes, c.range, c.matrix, 2.5);
    ASSERT_TRUE(status) << status.error().description();
    expectPixels(out->lastPixels(), convertWithSwscale(frame, c.range, c.matrix), kSwscaleTolerance, c.name);
}

INSTANTIATE_TEST_SUITE_P(RangesAndMatrices, YuvConversionTest,
                         ::testing::Values(ConversionCase{"VideoBT601", YuvRange::Video, YuvMatrix::BT601},
                                           ConversionCase{"FullBT601", YuvRange::Full, YuvMatrix::BT601},
                                           ConversionCase{"VideoBT709", YuvRange::Video, YuvMatrix::BT709},
                                           ConversionCase{"FullBT709", YuvRange::Full, YuvMatrix::BT709}),
                         [](const auto& info) { return std::string(info.param.name); });

// One source keeps its plane textures between frames of a size and remakes them for a new size:
// every frame shows its own picture, never part of the one before.
TEST_F(PipelineTest, FramesThroughOneSourceEachShowTheirOwnPicture) {
    auto source = *YuvFrameSource::make(context);
    auto out = reader();
    source->addTarget(out);
    struct Step {
        GLSize size;
        int padding;
        YuvRange range;
    };
    const Step steps[] = {{{32, 16}, 0, YuvRange::Full},
                          {{32, 16}, 8, YuvRange::Video},
                          {{16, 8}, 0, YuvRange::Full},
                          {{32, 16}, 0, YuvRange::Video}};
    for (const auto& step : steps) {
        auto frame = sweepFrame(step.size, step.padding, step.range);
        // The sweeps made for the two ranges differ, so a stale plane would show.
        NV12Frame planes{frame.size, frame.luma.data(), frame.lumaStride, frame.chroma.data(), frame.chromaStride};
        ASSERT_TRUE(source->processFrame(planes, YuvRange::Full, YuvMatrix::BT601, 0));
        GLSize size;
        auto pixels = out->lastPixels(&size);
        EXPECT_EQ(size, step.size);
        expectPixels(pixels, convertWithSwscale(frame, YuvRange::Full, YuvMatrix::BT601), kSwscaleTolerance,
                     std::to_string(step.size.width) + " wide, padding " + std::to_string(step.padding));
    }
}

TEST_F(PipelineTest, VideoRangeBlackAndWhiteMapToTheEndsOfRGB) {
    std::vector<std::uint8_t> luma = {16, 235, 16, 235, 16, 235, 16, 235};
    std::vector<std::uint8_t> chroma = {128, 128, 128, 128};
    auto source = *YuvFrameSource::make(context);
    auto out = reader();
    source->addTarget(out);
    ASSERT_TRUE(source->processFrame({{4, 2}, luma.data(), 4, chroma.data(), 4}, YuvRange::Video, YuvMatrix::BT709, 0));
    auto pixels = out->lastPixels();
    for (int i = 0; i < 8; ++i)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixels[i * 4 + channel], i % 2 ? 255 : 0, 1) << "pixel " << i;
}

TEST_F(PipelineTest, WhenEveryTargetWantsMonochromeTheFrameComesAsItsLuminance) {
    auto frame = sweepFrame({8, 4}, 0, YuvRange::Full);
    auto source = *YuvFrameSource::make(context);
    auto out = reader();
    out->setWantsMonochromeInput(true);
    source->addTarget(out);
    NV12Frame planes{frame.size, frame.luma.data(), frame.lumaStride, frame.chroma.data(), frame.chromaStride};
    ASSERT_TRUE(source->processFrame(planes, YuvRange::Full, YuvMatrix::BT601, 0));
    EXPECT_TRUE(out->isReceivingMonochromeInput());
    auto pixels = out->lastPixels();
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(pixels[i * 4], frame.luma[i], 1);
        EXPECT_EQ(pixels[i * 4], pixels[i * 4 + 2]);
    }
}

TEST_F(PipelineTest, AMalformedFrameIsRefusedAndNothingIsSent) {
    std::vector<std::uint8_t> plane(64);
    auto source = *YuvFrameSource::make(context);
    auto out = reader();
    source->addTarget(out);
    EXPECT_FALSE(source->processFrame({{8, 4}, plane.data(), 4, plane.data(), 8}, YuvRange::Full, YuvMatrix::BT601, 0));
    EXPECT_FALSE(source->processFrame({{8, 4}, nullptr, 8, plane.data(), 8}, YuvRange::Full, YuvMatrix::BT601, 0));
    EXPECT_FALSE(source->processFrame({{0, 4}, plane.data(), 8, plane.data(), 8}, YuvRange::Full, YuvMatrix::BT601, 0));
    EXPECT_TRUE(out->lastPixels().empty());
}

// A conversion program that would not link leaves the source without one (the camera is still
// made): its frames are refused, and no target gets a picture that was never converted.
TEST_F(PipelineTest, WithoutAConversionProgramEveryFrameIsRefusedAndNothingIsSent) {
    auto frame = sweepFrame({8, 4}, 0, YuvRange::Full);
    auto source = std::make_shared<YuvFrameSource>(context, nullptr);
    EXPECT_FALSE(source->hasConversionProgram());
    auto out = reader();
    source->addTarget(out);
    NV12Frame planes{frame.size, frame.luma.data(), frame.lumaStride, frame.chroma.data(), frame.chromaStride};
    EXPECT_FALSE(source->processFrame(planes, YuvRange::Full, YuvMatrix::BT601, 0));
    EXPECT_TRUE(out->lastPixels().empty());
}

}  // namespace
}  // namespace platform::gltest
