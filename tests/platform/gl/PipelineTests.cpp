/*
 * Checks the GL filter pipeline from end to end. Most tests connect a picture source or a frame
 * sender to one or more filters and then to a pixel reader or recording target, push frames
 * through, and compare the bytes, sizes, times or counts that come out with values worked out on
 * the CPU. Targets have to be connected before a frame is sent, since the frame travels along the
 * links that exist then. Other tests cover failed builds, buffer reuse and leaks, the last by
 * comparing live object counts with those the fixture took at its start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "platform/foundation/DispatchQueue.h"
#include "platform/gl/CropFilter.h"
#include "platform/gl/FilterGroup.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/TwoInputFilter.h"
#include "platform/gl/TwoPassFilter.h"
#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {
namespace {

// A filter that copies its input unchanged, so a difference in the output comes from rotation,
// size or wiring and not from its shader.
std::shared_ptr<Filter> passthrough(const std::shared_ptr<ProcessingContext>& context) {
    auto made = Filter::make<Filter>(context, Filter::kPassthroughFragmentShader);
    EXPECT_TRUE(made) << made.error().description();
    return made ? *made : nullptr;
}

class RotationTest : public PipelineTest, public ::testing::WithParamInterface<int> {};

// The 4x3 source isn't square, so a quarter turn must also swap the output size. The turn is set
// on input 0 of the filter, and the reader sees the picture already turned. Tolerance is 0 because
// a turn only moves pixels and never blends them.
TEST_P(RotationTest, EachRotationCodeTurnsThePictureAsTheCpuDoes) {
    auto rotation = static_cast<ImageRotation>(GetParam());
    auto source = gradientPicture({4, 3});
    auto head = picture(source);
    auto filter = passthrough(context);
    auto out = reader();
    head->addTarget(filter);
    filter->addTarget(out);
    context->sync([&] { filter->setInputRotation(rotation, 0); });
    head->processImage();
    GLSize size;
    auto pixels = out->lastPixels(&size);
    auto expected = rotateOnCpu(source, rotation);
    EXPECT_EQ(size, expected.size);
    expectPixels(pixels, expected.rgba, 0, "rotation " + std::to_string(GetParam()));
}

// The range excludes its end, so the codes are 0 to 7, as many as the cases in rotateOnCpu.
INSTANTIATE_TEST_SUITE_P(Codes, RotationTest, ::testing::Range(0, 8));

TEST_F(PipelineTest, ReadBackWithRedAndBlueSwappedGivesBGRA) {
    auto source = gradientPicture({5, 2});
    auto head = picture(source);
    auto out = reader(true);
    head->addTarget(out);
    head->processImage();
    auto expected = source.rgba;
    // Swaps bytes 0 and 2 of each pixel; green and alpha stay where they are.
    for (std::size_t i = 0; i < expected.size(); i += 4) std::swap(expected[i], expected[i + 2]);
    expectPixels(out->lastPixels(), expected, 0, "BGRA read-back");
}

// A reader after a stage reads that stage's framebuffer in place unless it has to draw (turned,
// scaled, or with targets of its own); every way gives the same bytes.
TEST_F(PipelineTest, ReadBackGivesTheSameBytesInPlaceAndDrawn) {
    struct Case {
        const char* name;
        bool swap;
        ImageRotation rotation;
        // An empty size means that no size is forced.
        GLSize forced;
        bool withTarget;
    };
    const Case cases[] = {
        {"in place RGBA", false, ImageRotation::None, {}, false},
        {"in place BGRA", true, ImageRotation::None, {}, false},
        {"forced to its own size", true, ImageRotation::None, {5, 3}, false},
        {"turned", true, ImageRotation::RotateRight, {}, false},
        {"with a target", true, ImageRotation::None, {}, true},
    };
    auto source = gradientPicture({5, 3});
    for (const auto& c : cases) {
        auto head = picture(source);
        auto stage = passthrough(context);
        auto out = reader(c.swap);
        head->addTarget(stage);
        stage->addTarget(out);
        // Made for every case but connected only in the last one. There it has to see the swapped
        // bytes, because the first reader passes on what it drew, not its input.
        auto after = reader();
        if (c.withTarget) out->addTarget(after);
        context->sync([&] { out->setInputRotation(c.rotation, 0); });
        if (!c.forced.empty()) out->forceProcessingAtSize(c.forced);
        head->processImage();
        // The turn comes first and the swap second, but the order doesn't matter: one moves whole
        // pixels, the other works inside each pixel.
        auto expected = rotateOnCpu(source, c.rotation).rgba;
        if (c.swap)
            for (std::size_t i = 0; i < expected.size(); i += 4) std::swap(expected[i], expected[i + 2]);
        expectPixels(out->lastPixels(), expected, 0, c.name);
        EXPECT_TRUE(out->lastFrameStatus()) << c.name;
        if (c.withTarget) expectPixels(after->lastPixels(), expected, 0, std::string(c.name) + ", the target");
    }
}

// Drops fragments whose red is below one half. The test's red of 40 is about 0.16, so nothing of
// that picture is drawn.
const char* kDiscardDark = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    if (colour.r < 0.5) discard;
    gl_FragColor = colour;
}
)";

// Maps x from -1..1 to -1..0, which squeezes the quad into the left half of the output and leaves
// the right half untouched.
const char* kHalfWidthVertex = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = vec4(position.x * 0.5 - 0.5, position.yzw);
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

// Pixels a stage leaves unwritten show its background colour, in a recycled framebuffer too.
TEST_F(PipelineTest, PixelsLeftUnwrittenShowTheBackgroundColour) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {{"discarded", Filter::kVertexShader, kDiscardDark},
                          {"outside the strip", kHalfWidthVertex, Filter::kPassthroughFragmentShader}};
    for (const auto& c : cases) {
        auto head = picture(solidPicture({4, 2}, 40, 200, 60, 255));
        auto stage = *Filter::make<Filter>(context, c.fragment, c.vertex);
        auto out = reader();
        head->addTarget(stage);
        stage->addTarget(out);
        // A new colour each frame, so a framebuffer left as the last frame drew it shows.
        for (int frame = 0; frame < 2; ++frame) {
            // The background is blue in the first frame and cyan in the second. Neither equals the
            // picture's 40, 200, 60, so a drawn pixel can't be counted as background.
            std::uint8_t green = frame == 0 ? 0 : 255;
            stage->setBackgroundColor(0, green / 255.0f, 1, 1);
            head->processImage();
            GLSize size;
            auto pixels = out->lastPixels(&size);
            ASSERT_EQ(size, (GLSize{4, 2})) << c.name;
            // The discarding shader drops every pixel; the narrow strip covers the left half.
            int unwritten = 0;
            for (std::size_t i = 0; i < pixels.size(); i += 4)
                if (pixels[i] == 0 && pixels[i + 1] == green && pixels[i + 2] == 255 && pixels[i + 3] == 255)
                    ++unwritten;
            // The output has 4 x 2 = 8 pixels. The strip draws 2 columns of 2 rows and leaves 4,
            // while the discarding shader leaves all 8.
            EXPECT_EQ(unwritten, c.vertex == kHalfWidthVertex ? 4 : 8) << c.name << ", frame " << frame;
        }
    }
}

// A holder keeps its frames as they were while later frames come; frames let go are read into again.
TEST_F(PipelineTest, SharedFramesStayIntactWhileHeldAndTheirBuffersComeBack) {
    // The two heads feed the same stage in turn, so consecutive frames differ. If a held buffer
    // were read into again, it would show the other picture's colour.
    auto first = solidPicture({3, 2}, 10, 20, 30, 255), second = solidPicture({3, 2}, 200, 150, 100, 255);
    auto firstHead = picture(first), secondHead = picture(second);
    auto stage = passthrough(context);
    auto out = reader();
    firstHead->addTarget(stage);
    secondHead->addTarget(stage);
    stage->addTarget(out);
    std::vector<PixelReader::Pixels> held;
    // Copying the shared pointer into the vector is what holds the frame; its bytes aren't copied.
    out->setSharedFrameHandler([&](PixelReader::Pixels pixels, GLSize, FrameTime) { held.push_back(pixels); });
    for (int i = 0; i < 20; ++i) (i % 2 ? secondHead : firstHead)->processImage();
    ASSERT_EQ(held.size(), 20u);
    // Compared only after all 20 frames have come, so an early frame has had 19 chances to be
    // overwritten.
    for (std::size_t i = 0; i < held.size(); ++i)
        expectPixels(*held[i], (i % 2 ? second : first).rgba, 0, "held frame " + std::to_string(i));
    std::set<const void*> buffers;
    for (int i = 0; i < 3; ++i) {
        // Letting go must come before the next frame, or its buffer would still be in use when
        // that frame is read.
        held.clear();
        firstHead->processImage();
        ASSERT_EQ(held.size(), 1u);
        // Addresses tell the buffers apart: a reused buffer adds nothing to the set.
        buffers.insert(held.front().get());
    }
    // Let go of at once, the frames take turns between the pool's buffers and the latest frame's.
    EXPECT_LE(buffers.size(), 2u);
    expectPixels(out->lastPixels(), first.rgba, 0, "the latest frame");
}

// A holder that reads its frames on its own thread and lets them go there (a writer's queue)
// gets its buffer back into the pool only after its last read: the next frame read into that
// buffer on the processing queue never overlaps it.
TEST_F(PipelineTest, FramesLetGoOnAnotherThreadAreReadIntoAgainOnlyAfterTheHolderIsDone) {
    auto source = solidPicture({3, 2}, 10, 20, 30, 255);
    auto head = picture(source);
    auto stage = passthrough(context);
    auto out = reader();
    head->addTarget(stage);
    stage->addTarget(out);
    auto writer = DispatchQueue::serial("test.writer");
    std::atomic<int> intact{0};
    out->setSharedFrameHandler([&](PixelReader::Pixels pixels, GLSize, FrameTime) {
        // The task owns a copy of the pointer, so the frame is let go when the task is destroyed,
        // after the comparison. The expected bytes are copied too, so the task shares only the
        // counter with the test.
        writer->async([&intact, pixels, expected = source.rgba] {
            if (*pixels == expected) ++intact;
        });
    });
    for (int i = 0; i < 40; ++i) head->processImage();
    // The counter is captured by reference, so the queue has to be empty before it is read and
    // before the test returns.
    writer->waitUntilIdle();
    EXPECT_EQ(intact, 40);
}

const char* kTint = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec4 tint;
void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * tint; }
)";

// Checks that uniform values are applied for each frame and not fixed at the first. With the
// second tint, red becomes 200 x 0.5 = 100, green becomes 0 and blue stays 50. The tolerance of 1
// allows for rounding to bytes.
TEST_F(PipelineTest, AUniformSetBetweenFramesReachesTheNextFrame) {
    auto head = picture(solidPicture({2, 2}, 200, 100, 50, 255));
    auto tint = *Filter::make<Filter>(context, kTint);
    auto out = reader();
    head->addTarget(tint);
    tint->addTarget(out);
    // GL starts a linked program's uniforms at zero, so without this line the first frame would be
    // expected to come out black.
    tint->uniforms().setVec4("tint", {1, 1, 1, 1});
    head->processImage();
    expectPixels(out->lastPixels(), solidPicture({2, 2}, 200, 100, 50, 255).rgba, 1, "identity tint");
    tint->uniforms().setVec4("tint", {0.5f, 0, 1, 1});
    head->processImage();
    expectPixels(out->lastPixels(), solidPicture({2, 2}, 100, 0, 50, 255).rgba, 1, "half red, no green");
}

// The shader uses an undeclared name, which makes the compile fail. The error has to carry the
// driver's log, recognised by that name, and the live count shows that the failed build left no
// program behind.
TEST_F(PipelineTest, AFilterWhoseShaderFailsIsNotMadeAndSaysWhy) {
    int before = GLProgram::liveCount();
    auto made = Filter::make<Filter>(context, "precision highp float; void main() { gl_FragColor = missing; }");
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().message.find("fragment shader log"), std::string::npos);
    EXPECT_NE(made.error().message.find("missing"), std::string::npos) << made.error().message;
    EXPECT_EQ(GLProgram::liveCount(), before);
}

TEST_F(PipelineTest, ForcedSizeOverridesTheInputSizeUntilCleared) {
    auto head = picture(solidPicture({4, 4}, 10, 20, 30, 255));
    auto filter = passthrough(context);
    auto out = reader();
    head->addTarget(filter);
    filter->addTarget(out);
    // 2x3 has another shape than the 4x4 input, so an output that kept the input's size or
    // proportions would be noticed.
    filter->forceProcessingAtSize({2, 3});
    head->processImage();
    GLSize size;
    out->lastPixels(&size);
    EXPECT_EQ(size, (GLSize{2, 3}));
    // An empty size clears the override, and the next frame takes the input's size again.
    filter->forceProcessingAtSize({});
    head->processImage();
    out->lastPixels(&size);
    EXPECT_EQ(size, (GLSize{4, 4}));
}

// One crop, written twice: as fractions of the turned picture for the filter, and as whole pixels
// for the expected result. Both must name the same block.
struct CropCase {
    const char* name;
    ImageRotation rotation;
    CropRegion region;
    int x, y, width, height;  // in pixels of the turned picture
};

class CropTest : public PipelineTest, public ::testing::WithParamInterface<CropCase> {};

// The region counts in the turned picture, so the expected pixels are made by turning the source
// first and cutting the block out afterwards. The fractions fall on whole pixels, which allows a
// tolerance of 0.
TEST_P(CropTest, TheRegionOfTheTurnedPictureIsDrawnAtItsOwnSize) {
    const auto& c = GetParam();
    auto source = gradientPicture({6, 4});
    auto head = picture(source);
    auto crop = *Filter::make<CropFilter>(context, c.region);
    auto out = reader();
    head->addTarget(crop);
    crop->addTarget(out);
    context->sync([&] { crop->setInputRotation(c.rotation, 0); });
    head->processImage();
    auto turned = rotateOnCpu(source, c.rotation);
    Picture expected{{c.width, c.height}, {}};
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x)
            expected.rgba.insert(expected.rgba.end(), turned.at(x, y), turned.at(x, y) + 4);
    GLSize size;
    auto pixels = out->lastPixels(&size);
    EXPECT_EQ(size, expected.size);
    expectPixels(pixels, expected.rgba, 0, c.name);
}

// The source is 6x4, and 4x6 after a quarter turn. SquareOfTurnedRight therefore starts at row 6 /
// 3 = 2, is 6 x 0.5 = 3 rows high and takes all 4 columns. The names become part of the test
// names, where gtest accepts no spaces and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Regions, CropTest,
    ::testing::Values(CropCase{"Whole", ImageRotation::None, {0, 0, 1, 1}, 0, 0, 6, 4},
                      CropCase{"RightHalf", ImageRotation::None, {0.5f, 0, 0.5f, 1}, 3, 0, 3, 4},
                      CropCase{"BottomQuarterBlock", ImageRotation::None, {1.0f / 3, 0.5f, 1.0f / 3, 0.5f}, 2, 2, 2, 2},
                      CropCase{"SquareOfTurnedRight", ImageRotation::RotateRight, {0, 1.0f / 3, 1, 0.5f}, 0, 2, 4, 3},
                      CropCase{"TopOfTurnedLeft", ImageRotation::RotateLeft, {0, 0, 0.5f, 0.5f}, 0, 0, 2, 3},
                      CropCase{"CornerOfHalfTurn", ImageRotation::Rotate180, {0.5f, 0.5f, 0.5f, 0.5f}, 3, 2, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, TheCropRegionChangesLiveAndOutOfRangeRegionsAreClamped) {
    auto source = gradientPicture({4, 4});
    auto head = picture(source);
    auto crop = *Filter::make<CropFilter>(context, CropRegion{0, 0, 0.5f, 0.5f});
    auto out = reader();
    head->addTarget(crop);
    crop->addTarget(out);
    head->processImage();
    GLSize size;
    out->lastPixels(&size);
    EXPECT_EQ(size, (GLSize{2, 2}));
    // The top of -1 moves to 0 and the height stays 0.25, while the width of 2 is cut to the 0.5
    // left beside x = 0.5. On the 4x4 picture that is columns 2 and 3 of row 0.
    crop->setCropRegion({0.5f, -1, 2, 0.25f});
    EXPECT_EQ(crop->cropRegion(), (CropRegion{0.5f, 0, 0.5f, 0.25f}));
    head->processImage();
    auto pixels = out->lastPixels(&size);
    EXPECT_EQ(size, (GLSize{2, 1}));
    // Two pixels of 4 bytes each, from column 2 of the top row.
    std::vector<std::uint8_t> expected(source.at(2, 0), source.at(2, 0) + 8);
    expectPixels(pixels, expected, 0, "after the change");
    crop->setCropRegion({0.2f, 0.2f, 0, 0.5f});  // empty: ignored
    EXPECT_EQ(crop->cropRegion(), (CropRegion{0.5f, 0, 0.5f, 0.25f}));
}

// Adds alpha as well as colour, which is why the pictures for it have alpha 0 where the sum must
// not saturate.
const char* kSum = R"(
precision highp float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) + texture2D(inputImageTexture2, textureCoordinate2);
}
)";

// Joins two senders to one summing filter and records the time and bytes of each output. The tests
// choose when each input delivers and read from the recorded times which deliveries produced an
// output.
class TwoInputTest : public PipelineTest {
protected:
    void SetUp() override {
        // Has to run first, because everything below is built on its context.
        PipelineTest::SetUp();
        sum = *Filter::make<TwoInputFilter>(context, kSum);
        out = reader();
        sum->addTarget(out);
        out->setFrameHandler([this](const auto& pixels, GLSize, FrameTime time) {
            times.push_back(time);
            last = pixels;
        });
        first = std::make_shared<FrameSender>(context);
        second = std::make_shared<FrameSender>(context);
        // The order of these two calls decides the inputs: the first sender gets input 0, the
        // second input 1.
        first->addTarget(sum);
        second->addTarget(sum);
        red = upload(solidPicture({2, 2}, 100, 0, 0, 0));
        blue = upload(solidPicture({2, 2}, 0, 0, 60, 0));
    }
    void TearDown() override {
        // upload returns locked framebuffers, so they are unlocked here, before the base class
        // purges the cache.
        red->unlock();
        blue->unlock();
        PipelineTest::TearDown();
    }
    std::shared_ptr<TwoInputFilter> sum;
    std::shared_ptr<PixelReader> out;
    std::shared_ptr<FrameSender> first, second;
    std::shared_ptr<Framebuffer> red, blue;
    std::vector<FrameTime> times;
    std::vector<std::uint8_t> last;
};

// Red and blue are in different inputs, so the sum shows that both arrived. The single output
// carries 1.0, the time of the sender connected first, and not the later 1.5.
TEST_F(TwoInputTest, SourcesTakeInputZeroThenOne) {
    EXPECT_EQ(first->targets().size(), 1u);
    first->send(red, 1.0);
    second->send(blue, 1.5);
    ASSERT_EQ(times, (std::vector<FrameTime>{1.0}));
    expectPixels(last, solidPicture({2, 2}, 100, 0, 60, 0).rgba, 1, "sum of both inputs");
}

TEST_F(TwoInputTest, AnOutputWaitsForBothInputsAndCarriesInputZerosTime) {
    // One input alone gives nothing. Blue at 0.9 completes the pair, which goes out at 1.0. Blue
    // at 2.9 then completes the pair with red's latest frame, so 3.0 comes out and 2.0 never does.
    first->send(red, 1.0);
    EXPECT_TRUE(times.empty());
    second->send(blue, 0.9);
    first->send(red, 2.0);
    first->send(red, 3.0);  // input 1 has not delivered again: input 0's newer frame replaces it
    EXPECT_EQ(times, (std::vector<FrameTime>{1.0}));
    second->send(blue, 2.9);
    EXPECT_EQ(times, (std::vector<FrameTime>{1.0, 3.0}));
}

// A frame with the indefinite time stays valid after it has been used, so each red frame is
// complete on arrival. An ordinary blue frame would serve only one output.
TEST_F(TwoInputTest, AStillPictureOnOneInputLetsEveryFrameOfTheOtherThrough) {
    second->send(blue, kIndefiniteFrameTime);
    first->send(red, 1.0);
    first->send(red, 2.0);
    first->send(red, 3.0);
    EXPECT_EQ(times, (std::vector<FrameTime>{1.0, 2.0, 3.0}));
    expectPixels(last, solidPicture({2, 2}, 100, 0, 60, 0).rgba, 1, "still picture kept");
}

TEST_F(TwoInputTest, AStillOnInputZeroGivesTheOutputInputOnesTime) {
    // A filter of its own, with the still picture on input 0. Input 0's time would normally be
    // used, but an indefinite one says nothing about the moment, so input 1's is passed on.
    auto swapped = *Filter::make<TwoInputFilter>(context, kSum);
    auto stillFirst = std::make_shared<FrameSender>(context);
    auto moving = std::make_shared<FrameSender>(context);
    auto times2 = std::make_shared<std::vector<FrameTime>>();
    auto out2 = reader();
    out2->setFrameHandler([times2](const auto&, GLSize, FrameTime time) { times2->push_back(time); });
    swapped->addTarget(out2);
    stillFirst->addTarget(swapped);
    moving->addTarget(swapped);
    stillFirst->send(red, kIndefiniteFrameTime);
    moving->send(blue, 4.0);
    moving->send(blue, 5.0);
    EXPECT_EQ(*times2, (std::vector<FrameTime>{4.0, 5.0}));
}

// Blue at 0.5 alone still produces no output. After that each red frame goes through without a new
// blue one; with the check on, red at 2.0 would have waited.
TEST_F(TwoInputTest, ADisabledCheckLetsOneInputDriveTheOutput) {
    sum->disableSecondFrameCheck();
    second->send(blue, 0.5);
    first->send(red, 1.0);
    first->send(red, 2.0);
    EXPECT_EQ(times, (std::vector<FrameTime>{1.0, 2.0}));
}

// With both inputs taken the answer is still 1, so it isn't a sign that input 1 is free. Removing
// the first sender frees input 0 although input 1 stays connected.
TEST_F(TwoInputTest, InputZeroIsFreeAgainOnceItsSourceLeaves) {
    EXPECT_EQ(sum->nextAvailableTextureIndex(), 1);
    first->removeTarget(sum);
    EXPECT_EQ(sum->nextAvailableTextureIndex(), 0);
}

TEST_F(TwoInputTest, InputOnesRotationTurnsOnlyTheSecondPicture) {
    auto gradient = gradientPicture({2, 2});
    auto turned = upload(gradient);
    context->sync([&] { sum->setInputRotation(ImageRotation::Rotate180, 1); });
    // Input 0 is all zeros, alpha included, so the sum equals the second picture exactly and the
    // tolerance can be 0.
    auto black = upload(solidPicture({2, 2}, 0, 0, 0, 0));
    first->send(black, 1.0);
    second->send(turned, 1.0);
    expectPixels(last, rotateOnCpu(gradient, ImageRotation::Rotate180).rgba, 0, "second input turned");
    turned->unlock();
    black->unlock();
}

const char* kScale = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float factor;
void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * factor; }
)";

// Adds the offset to alpha too, so the expected alpha changes along with the colours.
const char* kOffset = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float offset;
void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate) + vec4(offset); }
)";

TEST_F(PipelineTest, TwoPassesRunInOrderEachWithItsOwnUniforms) {
    auto head = picture(solidPicture({3, 3}, 200, 100, 40, 200));
    auto twoPass = *Filter::make<TwoPassFilter>(context, kScale, kOffset);
    // Each pass has its own set of uniforms: factor belongs to the first shader, offset to the
    // second.
    twoPass->uniforms().setFloat("factor", 0.5f);
    twoPass->secondPassUniforms().setFloat("offset", 0.2f);
    auto out = reader();
    head->addTarget(twoPass);
    twoPass->addTarget(out);
    head->processImage();
    // (c × 0.5) + 51: the other order would give (c + 51) × 0.5.
    expectPixels(out->lastPixels(), solidPicture({3, 3}, 151, 101, 71, 151).rgba, 1, "scale then offset");
}

// The first shader is valid and only the second fails, so an unchanged live count shows that the
// program of the first pass was released too.
TEST_F(PipelineTest, TheSecondPassOfATwoPassFilterMustBuildToo) {
    int before = GLProgram::liveCount();
    auto made = Filter::make<TwoPassFilter>(context, kScale, "precision highp float; void main() { broken }");
    ASSERT_FALSE(made);
    EXPECT_EQ(GLProgram::liveCount(), before);
}

TEST_F(PipelineTest, AGroupTakesFramesAtItsInitialFilterAndGivesThemFromItsTerminal) {
    auto head = picture(solidPicture({2, 2}, 200, 100, 50, 255));
    auto scale = *Filter::make<Filter>(context, kScale);
    auto offset = *Filter::make<Filter>(context, kOffset);
    scale->uniforms().setFloat("factor", 0.5f);
    offset->uniforms().setFloat("offset", 0.1f);
    // The test links the two filters itself; the group is then told where frames enter and where
    // they leave.
    scale->addTarget(offset);
    auto group = std::make_shared<FilterGroup>(context);
    group->addFilter(scale);
    group->addFilter(offset);
    group->setInitialFilters({scale});
    group->setTerminalFilter(offset);
    auto out = reader();
    group->addTarget(out);
    head->addTarget(group);
    head->processImage();
    EXPECT_EQ(group->filterCount(), 2u);
    EXPECT_EQ(group->filterAtIndex(1), offset);
    // An index past the end gives null.
    EXPECT_EQ(group->filterAtIndex(2), nullptr);
    EXPECT_EQ(group->targets().size(), 1u);
    // 0.1 is 25.5 in bytes, so red is 100 + 25.5 = 125.5 and alpha 127.5 + 25.5 = 153. The halves
    // may round either way, hence the tolerance of 1.
    expectPixels(out->lastPixels(), solidPicture({2, 2}, 126, 76, 51, 153).rgba, 1, "through the group");
}

// An end point that counts frames and ends, and keeps the last framebuffer locked as a real stage
// might.
class RecordingTarget : public ImageInput {
public:
    void setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int) override {
        // The new framebuffer is locked before the old one is unlocked, so receiving the same one
        // again never leaves it without a lock. Null just lets the old one go.
        if (framebuffer) framebuffer->lock();
        if (held) held->unlock();
        held = std::move(framebuffer);
    }
    void setInputSize(GLSize size, int) override { lastSize = size; }
    void setInputRotation(ImageRotation, int) override {}
    void newFrameReadyAtTime(FrameTime, int) override { ++frames; }
    void endProcessing() override { ++ends; }
    bool wantsMonochromeInput() const override { return monochrome; }
    ~RecordingTarget() override {
        // Gives back the last lock, so a target that is dropped doesn't keep its framebuffer in
        // use.
        if (held) held->unlock();
    }
    std::shared_ptr<Framebuffer> held;
    GLSize lastSize;
    int frames = 0;
    int ends = 0;
    bool monochrome = false;
};

// The three branches hang on one head, so a single frame shows that the two stopped filters don't
// hold up the enabled one. The end sent later must pass through the enabled filter to its target
// exactly once.
TEST_F(PipelineTest, DisabledAndSkippedStagesGetNoFramesAndEndOfProcessingReachesTheEnd) {
    auto head = picture(solidPicture({2, 2}, 1, 2, 3, 4));
    auto enabled = passthrough(context);
    auto disabled = passthrough(context);
    auto skipped = passthrough(context);
    auto afterEnabled = std::make_shared<RecordingTarget>();
    auto afterDisabled = std::make_shared<RecordingTarget>();
    auto afterSkipped = std::make_shared<RecordingTarget>();
    for (auto& [filter, target] :
         {std::pair{enabled, afterEnabled}, std::pair{disabled, afterDisabled}, std::pair{skipped, afterSkipped}}) {
        head->addTarget(filter);
        filter->addTarget(target);
    }
    disabled->setEnabled(false);
    skipped->setShouldIgnoreUpdates(true);
    head->processImage();
    EXPECT_EQ(afterEnabled->frames, 1);
    EXPECT_EQ(afterDisabled->frames, 0);
    EXPECT_EQ(afterSkipped->frames, 0);
    auto sender = std::make_shared<FrameSender>(context);
    sender->addTarget(enabled);
    sender->finish();
    EXPECT_EQ(afterEnabled->ends, 1);
}

// One filter that wants colour is enough to make the group ask for colour. The news that
// monochrome input is coming goes the other way, from the group to both of its initial filters.
TEST_F(PipelineTest, AGroupWantsMonochromeOnlyWhenAllItsInitialFiltersDo) {
    auto a = passthrough(context);
    auto b = passthrough(context);
    auto group = std::make_shared<FilterGroup>(context);
    group->setInitialFilters({a, b});
    a->setWantsMonochromeInput(true);
    EXPECT_FALSE(group->wantsMonochromeInput());
    b->setWantsMonochromeInput(true);
    EXPECT_TRUE(group->wantsMonochromeInput());
    group->setCurrentlyReceivingMonochromeInput(true);
    EXPECT_TRUE(a->isReceivingMonochromeInput());
    EXPECT_TRUE(b->isReceivingMonochromeInput());
}

TEST_F(PipelineTest, AThousandRebuiltChainsLeakNoTextureFramebufferOrProgram) {
    auto source = gradientPicture({8, 6});
    for (int round = 0; round < 1000; ++round) {
        auto head = picture(source);
        auto filter = passthrough(context);
        // The width goes through 4, 5, 6 and 7 of the 8 columns, so the cache is asked for several
        // sizes and not just one.
        auto crop = *Filter::make<CropFilter>(context, CropRegion{0, 0, 0.5f + (round % 4) * 0.125f, 1});
        auto target = std::make_shared<RecordingTarget>();
        head->addTarget(filter);
        filter->addTarget(crop);
        crop->addTarget(target);
        head->processImage();
        ASSERT_EQ(target->frames, 1);
    }
    // Framebuffers kept for reuse are still alive, so the cache is emptied and the context left to
    // finish its work before counting.
    context->framebufferCache().purge();
    context->waitUntilIdle();
    EXPECT_EQ(Framebuffer::liveObjectCount(), framebuffersBefore);
    EXPECT_EQ(GLProgram::liveCount(), programsBefore);
}

TEST_F(PipelineTest, APictureOfTheWrongByteCountIsRefused) {
    // 4x4 pixels of 4 bytes need 64 bytes, and only 10 are given.
    auto made = PictureSource::make(context, {4, 4}, std::vector<std::uint8_t>(10));
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().domain, "gl");
}

}  // namespace
}  // namespace platform::gltest
