/*
 * Builds the pictures, frames and GL fixture that the pipeline tests share. Expected results come
 * from plain CPU arithmetic on byte vectors, so a test can send a picture through GL stages and
 * compare the bytes read back with them. The fixture makes a fresh processing context for each
 * test, and its helpers build sources, readers and cache framebuffers on that context.
 */
#include "tests/platform/gl/GLTestSupport.h"

#include <cstdlib>

#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLProgram.h"

namespace platform::gltest {

Picture gradientPicture(GLSize size) {
    Picture picture{size, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // In a 4-pixel row red runs 20, 86, 153, 220. The max keeps a one-column picture from
            // dividing by zero, as it does for green with one row.
            picture.rgba.push_back(static_cast<std::uint8_t>(20 + x * 200 / std::max(1, size.width - 1)));
            picture.rgba.push_back(static_cast<std::uint8_t>(30 + y * 190 / std::max(1, size.height - 1)));
            picture.rgba.push_back(static_cast<std::uint8_t>((x * 37 + y * 91) % 256));
            picture.rgba.push_back(255);
        }
    return picture;
}

Picture solidPicture(GLSize size, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Picture picture{size, {}};
    for (int i = 0; i < size.width * size.height; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, a});
    return picture;
}

Nv12 sweepFrame(GLSize size, int padding, YuvRange range) {
    bool video = range == YuvRange::Video;
    // Video range squeezes 0..255 into 16..235 for luma and 16..240 for chroma; full range passes
    // the level through.
    auto luma = [&](int level) { return static_cast<std::uint8_t>(video ? 16 + level * 219 / 255 : level); };
    auto chroma = [&](int level) { return static_cast<std::uint8_t>(video ? 16 + level * 224 / 255 : level); };
    Nv12 frame{size, size.width + padding, size.width + padding, {}, {}};
    // Padding bytes keep 0xEE, so a reader that ignores the stride picks up wrong values.
    frame.luma.assign(static_cast<std::size_t>(frame.lumaStride) * size.height, 0xEE);
    frame.chroma.assign(static_cast<std::size_t>(frame.chromaStride) * size.height / 2, 0xEE);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            frame.luma[y * frame.lumaStride + x] = luma((x * 255 / (size.width - 1) + y * 7) % 256);
    for (int y = 0; y < size.height / 2; ++y)
        for (int x = 0; x < size.width / 2; ++x) {
            // Each chroma pair covers a 2x2 block of luma. The divisors here and below need a
            // width and height of at least 4.
            frame.chroma[y * frame.chromaStride + 2 * x] = chroma(x * 255 / (size.width / 2 - 1));
            frame.chroma[y * frame.chromaStride + 2 * x + 1] = chroma(255 - y * 255 / (size.height / 2 - 1));
        }
    return frame;
}

Picture rotateOnCpu(const Picture& in, ImageRotation rotation) {
    GLSize out = rotatedSize(in.size, rotation);
    Picture result{out, {}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // w and h are the last column and row of the output, not its size.
            int u = x, v = y, w = out.width - 1, h = out.height - 1;
            int sx = u, sy = v;
            switch (rotation) {
                case ImageRotation::None: break;
                case ImageRotation::RotateLeft: sx = h - v, sy = u; break;
                // Turning a 4x3 picture right gives 3x4, so output (0, 0) reads input (0, 2): the
                // bottom left corner moves to the top left.
                case ImageRotation::RotateRight: sx = v, sy = w - u; break;
                case ImageRotation::FlipVertical: sy = h - v; break;
                case ImageRotation::FlipHorizontal: sx = w - u; break;
                case ImageRotation::RotateRightFlipVertical: sx = h - v, sy = w - u; break;
                case ImageRotation::RotateRightFlipHorizontal: sx = v, sy = u; break;
                case ImageRotation::Rotate180: sx = w - u, sy = h - v; break;
            }
            const auto* p = in.at(sx, sy);
            result.rgba.insert(result.rgba.end(), p, p + 4);
        }
    return result;
}

void PipelineTest::SetUp() {
    // Counted before the context exists, so whatever the context itself creates counts as new.
    framebuffersBefore = Framebuffer::liveObjectCount();
    programsBefore = GLProgram::liveCount();
    auto made = ProcessingContext::create("test.gl.pipeline");
    ASSERT_TRUE(made) << made.error().description();
    context = *made;
}

void PipelineTest::TearDown() {
    // TearDown runs even when SetUp stopped at its assertion, and then there is no context.
    if (!context) return;
    context->framebufferCache().purge();
    context->waitUntilIdle();
}

std::shared_ptr<PictureSource> PipelineTest::picture(const Picture& source) {
    auto made = PictureSource::make(context, source.size, source.rgba);
    EXPECT_TRUE(made) << made.error().description();
    return made ? *made : nullptr;
}

std::shared_ptr<PixelReader> PipelineTest::reader(bool swapRedAndBlue) {
    auto made = Filter::make<PixelReader>(context, swapRedAndBlue);
    EXPECT_TRUE(made) << made.error().description();
    return made ? *made : nullptr;
}

std::shared_ptr<Framebuffer> PipelineTest::upload(const Picture& source) {
    auto fetched = context->framebufferCache().fetch(source.size);
    EXPECT_TRUE(fetched);
    auto framebuffer = *fetched;
    context->sync([&] {
        glBindTexture(GL_TEXTURE_2D, framebuffer->texture());
        // This overwrites storage the cache's texture already has. The sync returns after the
        // call, so the source bytes need to live only that long.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, source.size.width, source.size.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        source.rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    });
    return framebuffer;
}

void PipelineTest::expectPixels(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                                int tolerance, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    int worst = 0;
    for (std::size_t i = 0; i < actual.size(); ++i)
        worst = std::max(worst, std::abs(int(actual[i]) - int(expected[i])));
    if (worst > tolerance) ADD_FAILURE() << what << ": largest difference " << worst;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            // Byte 9 is pixel 2, channel 1. Only the first miss is reported, so a wholly wrong
            // picture doesn't flood the log.
            ADD_FAILURE() << what << ": pixel " << i / 4 << " channel " << i % 4 << " is " << int(actual[i])
                          << ", expected " << int(expected[i]) << " within " << tolerance;
            return;
        }
    }
}

}  // namespace platform::gltest
