// Every stock effect and blend against the same maths on the CPU (CpuEffects.h), on small
// pictures. Tolerances are in 8-bit levels: 1 for arithmetic on the texel itself, 2 where a
// distortion's bilinear weights are rounded by the rasteriser and for the Sobel operator,
// whose weights of 2 double a one-level difference of the grey copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/gl/ChainStage.h"
#include "platform/gl/ChannelGainFilter.h"
#include "platform/gl/ColorInvertFilter.h"
#include "platform/gl/ContrastFilter.h"
#include "platform/gl/ErosionFilter.h"
#include "platform/gl/FalseColorFilter.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/OverlayBlendFilter.h"
#include "platform/gl/PinchDistortionFilter.h"
#include "platform/gl/SketchFilter.h"
#include "platform/gl/SourceOverBlendFilter.h"
#include "platform/gl/SwirlFilter.h"
#include "platform/gl/TiltShiftFilter.h"
#include "platform/gl/VignetteFilter.h"
#include "tests/platform/gl/CpuEffects.h"

namespace platform::gltest {
namespace {

// Turns the result of a factory into a chain stage. A failure is recorded with its description and
// gives an empty stage, whose null input the tests check before they connect anything.
template <class T>
ChainStage stageOf(Result<std::shared_ptr<T>> made) {
    EXPECT_TRUE(made) << made.error().description();
    if (!made) return {};
    return *made;
}

// One effect described twice: make builds the GL stage afresh in the context it is given, and
// onCpu computes the expected picture from the same source. The settings in the two must agree, as
// nothing else ties them together.
struct EffectCase {
    const char* name;
    std::function<ChainStage(const std::shared_ptr<ProcessingContext>&)> make;
    std::function<CpuImage(const CpuImage&)> onCpu;
    int tolerance;
};

// Builds the table that both the comparison test and the leak test run through. The setters are
// called only on a filter that was made; a failed one goes on to stageOf, which reports it.
std::vector<EffectCase> effectCases() {
    return {
        {"ContrastFour",
         [](const auto& context) {
             auto made = Filter::make<ContrastFilter>(context);
             if (made) (*made)->setContrast(4.0f);
             return stageOf(made);
         },
         [](const CpuImage& in) { return contrastOnCpu(in, 4); }, 1},
        {"GreenGainTwo",
         [](const auto& context) {
             auto made = Filter::make<ChannelGainFilter>(context);
             if (made) (*made)->setGreen(2.0f);
             return stageOf(made);
         },
         [](const CpuImage& in) { return channelGainOnCpu(in, 1, 2, 1); }, 1},
        {"Invert", [](const auto& context) { return stageOf(Filter::make<ColorInvertFilter>(context)); },
         [](const CpuImage& in) { return invertOnCpu(in); }, 1},
        {"FalseColorNavyToRed", [](const auto& context) { return stageOf(Filter::make<FalseColorFilter>(context)); },
         [](const CpuImage& in) {
             // No colours are set on the filter, so these two pin its defaults. The sketch's
             // strength of 1 and the first tilt shift's levels pin defaults in the same way.
             return falseColorOnCpu(in, {0, 0, 0.5}, {1, 0, 0});
         },
         1},
        {"VignetteBlackFromPointThreeToPointFive",
         [](const auto& context) {
             auto made = Filter::make<VignetteFilter>(context);
             if (made) {
                 (*made)->setStart(0.3f);
                 (*made)->setEnd(0.5f);
             }
             return stageOf(made);
         },
         [](const CpuImage& in) { return vignetteOnCpu(in, 0.3, 0.5); }, 1},
        {"SwirlAnglePointTwelve",
         [](const auto& context) {
             auto made = Filter::make<SwirlFilter>(context);
             if (made) (*made)->setAngle(0.12f);
             return stageOf(made);
         },
         [](const CpuImage& in) { return swirlOnCpu(in, 0.12); }, 2},
        {"PinchScalePointFiftyFive",
         [](const auto& context) {
             auto made = Filter::make<PinchDistortionFilter>(context);
             if (made) (*made)->setScale(0.55f);
             return stageOf(made);
         },
         [](const CpuImage& in) { return pinchOnCpu(in, 0.55); }, 2},
        {"SketchEdgeStrengthOne", [](const auto& context) { return stageOf(Filter::make<SketchFilter>(context)); },
         [](const CpuImage& in) { return sketchOnCpu(in, 1); }, 2},
        {"ErosionRadiusFour", [](const auto& context) { return stageOf(Filter::make<ErosionFilter>(context, 4)); },
         [](const CpuImage& in) { return erosionOnCpu(in, 4); }, 0},
        {"GaussianBlurRadiusTwo",
         [](const auto& context) { return stageOf(Filter::make<GaussianBlurFilter>(context, 2.0f)); },
         [](const CpuImage& in) { return gaussianOnCpu(in, 2.0f); }, 1},
        {"TiltShiftOnePixelBlurFocusedBetweenPointFourAndPointSix",
         [](const auto& context) { return stageOf(TiltShiftFilter::make(context, 1.0f)); },
         [](const CpuImage& in) { return tiltShiftOnCpu(in, 1.0f, 0.4, 0.6, 0.2); }, 1},
        // A band off the middle tells the top from the bottom.
        {"TiltShiftTwoPixelBlurFocusedHigh",
         [](const auto& context) {
             // The sharp band runs from 0.2 to 0.45 of the height. Upside down it would run from
             // 0.55 to 0.8, so a flipped axis cannot pass, whereas the band from 0.4 to 0.6 above
             // looks the same both ways.
             auto made = TiltShiftFilter::make(context, 2.0f);
             if (made) {
                 (*made)->setTopFocusLevel(0.2f);
                 (*made)->setBottomFocusLevel(0.45f);
                 (*made)->setFocusFallOffRate(0.1f);
             }
             return stageOf(made);
         },
         [](const CpuImage& in) { return tiltShiftOnCpu(in, 2.0f, 0.2, 0.45, 0.1); }, 1},
    };
}

// GoogleTest finds this overload by argument-dependent lookup and prints the name; otherwise it
// would dump the raw bytes of the struct. It has to stay in the namespace of EffectCase.
void PrintTo(const EffectCase& effect, std::ostream* out) { *out << effect.name; }

// PipelineTest already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class StockEffectTest : public PipelineTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(StockEffectTest, TheGpuDrawsWhatTheSameMathsGiveOnTheCpu) {
    const auto& effect = GetParam();
    // The sides differ, so an effect that mixes up width and height shows in the size or the
    // pixels.
    auto source = testPicture({12, 20});
    auto head = picture(source);
    auto stage = effect.make(context);
    // Fatal, because a stage that could not be made has a null input and output, and the output is
    // dereferenced below.
    ASSERT_TRUE(stage.input);
    auto out = reader();
    head->addTarget(stage.input);
    // Input and output are separate ends of the stage: an effect of several passes is fed at its
    // first filter and read at its last.
    stage.output->addTarget(out);
    head->processImage();
    GLSize size;
    auto pixels = out->lastPixels(&size);
    EXPECT_EQ(size, source.size);
    expectPixels(pixels, effect.onCpu(CpuImage(source)).bytes(), effect.tolerance, effect.name);
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores and wants no duplicates. That is why the numbers in them are spelled out.
INSTANTIATE_TEST_SUITE_P(Effects, StockEffectTest, ::testing::ValuesIn(effectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames from sources that do not match in size or rotation still meet texel for texel.
TEST_F(PipelineTest, ASeparableStageGivesTheSameAnswerWhateverTheInputsRotation) {
    auto source = testPicture({6, 10});
    auto head = picture(source);
    // Two routes lead from one head: this filter turns the picture while eroding it, and the other
    // erodes what a passthrough has already turned. Both must give the same bytes, with no
    // tolerance.
    auto turned = *Filter::make<ErosionFilter>(context, 2);
    auto straight = *Filter::make<ErosionFilter>(context, 2);
    auto turn = *Filter::make<Filter>(context, Filter::kPassthroughFragmentShader);
    auto outTurned = reader(), outStraight = reader();
    head->addTarget(turned);
    head->addTarget(turn);
    turn->addTarget(straight);
    turned->addTarget(outTurned);
    straight->addTarget(outStraight);
    // Both turns are set before the head is processed, so the one frame that is drawn sees them.
    context->sync([&] {
        turned->setInputRotation(ImageRotation::RotateRight, 0);
        turn->setInputRotation(ImageRotation::RotateRight, 0);
    });
    head->processImage();
    GLSize size;
    auto pixels = outTurned->lastPixels(&size);
    // A right turn makes 10x6 out of 6x10. The unequal sides matter: a texel step taken from the
    // wrong side would be 1/6 where 1/10 is needed, or the reverse.
    EXPECT_EQ(size, (GLSize{10, 6}));
    expectPixels(pixels, outStraight->lastPixels(), 0, "eroded while turning vs turned then eroded");
}

TEST_F(PipelineTest, AHandSetTexelStepHoldsAgainstLaterFrameSizes) {
    auto sketch = *Filter::make<SketchFilter>(context);
    auto out = reader();
    sketch->addTarget(out);
    auto small = picture(testPicture({8, 8}));
    auto large = picture(testPicture({16, 16}));
    small->addTarget(sketch);
    small->processImage();
    // Kept from before the steps are set by hand, as proof further down that the filter does find
    // edges in this kind of picture.
    auto automatic = out->lastPixels();
    // A step of zero samples the texel itself: no gradient, all white.
    sketch->setTexelWidth(0);
    sketch->setTexelHeight(0);
    small->removeTarget(sketch);
    // The frame size goes from 8x8 to 16x16, which is the moment a step derived from the size
    // would be worked out again and replace the zeros.
    large->addTarget(sketch);
    large->processImage();
    expectPixels(out->lastPixels(), solidPicture({16, 16}, 255, 255, 255, 255).rgba, 0, "hand-set step kept");
    // Without this check, a filter that draws white whatever its step would pass as well.
    EXPECT_NE(automatic, solidPicture({8, 8}, 255, 255, 255, 255).rgba);
}

// Premultiplied overlay pictures: colour never above alpha.
Picture overlayPicture(GLSize size) {
    Picture picture{size, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // At a width of 16, alpha climbs by 17 per column and by 7 per row and wraps at 256:
            // the last column holds 255 in row 0 and 6 in row 1. Full, faint and zero alpha thus
            // all occur in one picture.
            int alpha = (x * 255 / std::max(1, size.width - 1) + y * 7) % 256;
            // Red is none, half or all of alpha as y % 3 is 0, 1 or 2, green rises to alpha at the
            // right edge, and blue is a third of it. None can exceed alpha, as premultiplied
            // colour requires.
            picture.rgba.push_back(std::uint8_t(alpha * (y % 3) / 2));
            picture.rgba.push_back(std::uint8_t(alpha * x / std::max(1, size.width - 1)));
            picture.rgba.push_back(std::uint8_t(alpha / 3));
            picture.rgba.push_back(std::uint8_t(alpha));
        }
    return picture;
}

class BlendTest : public PipelineTest {
protected:
    // Connects the base before the overlay and processes them in that order. The output is read
    // only after both heads have run, since the blend needs a frame from each. The filter is made
    // by the caller, so each call should bring a fresh one.
    std::vector<std::uint8_t> blend(const std::shared_ptr<TwoInputFilter>& filter, const Picture& base,
                                    const Picture& overlay) {
        auto first = picture(base);
        auto second = picture(overlay);
        auto out = reader();
        first->addTarget(filter);
        second->addTarget(filter);
        filter->addTarget(out);
        first->processImage();
        second->processImage();
        return out->lastPixels();
    }
};

TEST_F(BlendTest, OverlayFollowsTheCompositingFormulaWithTheFrameAsDestination) {
    auto base = testPicture({16, 9});
    auto overlay = overlayPicture({16, 9});
    auto pixels = blend(*Filter::make<OverlayBlendFilter>(context), base, overlay);
    expectPixels(pixels, overlayBlendOnCpu(CpuImage(base), CpuImage(overlay)).bytes(), 1, "overlay blend");
}

TEST_F(BlendTest, SourceOverLaysThePremultipliedOverlayOnTheFrame) {
    auto base = testPicture({16, 9});
    auto overlay = overlayPicture({16, 9});
    auto pixels = blend(*Filter::make<SourceOverBlendFilter>(context), base, overlay);
    expectPixels(pixels, sourceOverOnCpu(CpuImage(base), CpuImage(overlay), 0).bytes(), 1, "source over");
}

TEST_F(BlendTest, OverlayTexelsAtOrBelowTheThresholdLeaveTheFrameAlone) {
    struct Row {
        std::uint8_t alpha;
        bool blends;
    };
    // The threshold used below is 0.1, which lies between 25/255 = 0.098 and 26/255 = 0.102, so
    // these two rows sit right on either side of it. The row with alpha 0 gives the base whether
    // it is blended or not.
    const Row rows[] = {{0, false}, {25, false}, {26, true}, {128, true}, {255, true}};
    for (const auto& row : rows) {
        auto base = solidPicture({2, 2}, 200, 100, 50, 255);
        auto overlay = solidPicture({2, 2}, row.alpha, 0, 0, row.alpha);
        auto pixels = blend(*Filter::make<SourceOverBlendFilter>(context, 0.1f), base, overlay);
        double a = row.alpha / 255.0;
        // For alpha 128, a is 0.502 and red becomes 128 + 0.498 * 200 = 228, green 50 and blue 25.
        // Blending alpha 25 would move red from 200 to 205, well past the tolerance of 1, so a
        // wrongly blended row is noticed.
        auto expected = row.blends ? solidPicture({2, 2}, std::uint8_t(std::lround(row.alpha + (1 - a) * 200)),
                                                  std::uint8_t(std::lround((1 - a) * 100)),
                                                  std::uint8_t(std::lround((1 - a) * 50)), 255)
                                   : base;
        expectPixels(pixels, expected.rgba, 1, "alpha " + std::to_string(row.alpha));
    }
}

TEST_F(PipelineTest, EveryEffectMadeAndDroppedAgainLeavesNoProgramOrTexture) {
    // Compared with the count at the end instead of with zero, so programs that were alive before
    // the test do not matter.
    int programs = GLProgram::liveCount();
    // Repeated rounds make even a small leak per effect add up, and show whether a later round
    // copes with what an earlier one left behind.
    for (int round = 0; round < 20; ++round) {
        auto head = picture(testPicture({8, 8}));
        for (const auto& effect : effectCases()) {
            auto stage = effect.make(context);
            ASSERT_TRUE(stage.input);
            head->addTarget(stage.input);
            head->processImage();
            // Disconnects the stage before it goes out of scope, so the next effect is the head's
            // only target.
            head->removeAllTargets();
        }
    }
    // Framebuffers kept for reuse are still alive here and would count as leaked, so the cache is
    // emptied before counting. The heads and stages have gone out of scope by now.
    context->framebufferCache().purge();
    EXPECT_EQ(GLProgram::liveCount(), programs);
    EXPECT_EQ(Framebuffer::liveObjectCount(), framebuffersBefore);
}

}  // namespace
}  // namespace platform::gltest
