#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/gl/ChannelGainFilter.h"
#include "platform/gl/ColorInvertFilter.h"
#include "platform/gl/ContrastFilter.h"
#include "platform/gl/CropFilter.h"
#include "platform/gl/FalseColorFilter.h"
#include "platform/gl/OverlayBlendFilter.h"
#include "platform/gl/SketchFilter.h"
#include "platform/gl/SourceOverBlendFilter.h"
#include "platform/gl/VignetteFilter.h"
#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {
namespace {

// A colour filter and a blend written as an app would, with names of their own that a
// composition must keep apart ("colour", "main", a helper function).
const char* kWarmFilter = R"(
precision mediump float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float warmth;
vec3 warm(vec3 colour) { return colour * vec3(1.0 + warmth, 1.0, 1.0 - warmth); }
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(warm(colour.rgb), colour.a);
}
)";

const char* kTintBlend = R"(
precision mediump float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
void main() {
    vec4 tint = texture2D(inputImageTexture2, textureCoordinate2);
    vec3 colour = texture2D(inputImageTexture, textureCoordinate).rgb;
    gl_FragColor = vec4(colour * mix(vec3(1.0), tint.rgb, tint.a), 1.0);
}
)";

// Reads its input plainly, but through a structure, which the composition does not rewrite.
const char* kStructuredFilter = R"(
precision mediump float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
struct Gain { vec3 factors; };
void main() {
    Gain gain = Gain(vec3(0.9, 1.1, 1.0));
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(colour.rgb * gain.factors, colour.a);
}
)";

// Premultiplied colour under an alpha that runs from clear to opaque.
Picture stickerPicture(GLSize size) {
    Picture picture{size, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            int alpha = (x * 255 / (size.width - 1) + y * 40) % 256;
            picture.rgba.insert(picture.rgba.end(),
                                {static_cast<std::uint8_t>(alpha * 9 / 10), static_cast<std::uint8_t>(alpha / 2),
                                 static_cast<std::uint8_t>(alpha / 5), static_cast<std::uint8_t>(alpha)});
        }
    return picture;
}

template <class T>
std::shared_ptr<T> made(Result<std::shared_ptr<T>> result) {
    EXPECT_TRUE(result) << result.error().description();
    return result ? *result : nullptr;
}

using Stages = std::vector<std::shared_ptr<Filter>>;

struct FoldCase {
    const char* name;
    // The stages after the camera, each feeding the next; the sticker goes to the two-input ones.
    std::function<Stages(const std::shared_ptr<ProcessingContext>&)> stages;
    int folded;  // stages drawn in the conversion's pass
    // Separate passes store each stage in 8 bits with the driver's own rounding, which may land
    // a level away from exact rounding at the half-way points; a stage that doubles differences
    // (the overlay's 2ab) carries that to two.
    int tolerance = 1;
    // The size the reader at the end reads at (empty: the last stage's own), as the movie writer does.
    GLSize readAt{};
};

std::vector<FoldCase> foldCases() {
    return {
        {"ContrastAndStickerOver",
         [](const auto& context) {
             auto contrast = made(Filter::make<ContrastFilter>(context));
             contrast->setContrast(1.6f);
             return Stages{contrast, made(Filter::make<SourceOverBlendFilter>(context, 0.1f))};
         },
         2},
        {"OwnFilterAndOwnBlend",
         [](const auto& context) {
             auto warm = made(Filter::make<Filter>(context, kWarmFilter));
             warm->uniforms().setFloat("warmth", 0.15f);
             return Stages{warm, made(Filter::make<TwoInputFilter>(context, kTintBlend))};
         },
         2},
        {"ThreeColourFilters",
         [](const auto& context) {
             auto gain = made(Filter::make<ChannelGainFilter>(context));
             gain->setRed(1.3f);
             gain->setBlue(0.7f);
             return Stages{gain, made(Filter::make<ColorInvertFilter>(context)),
                           made(Filter::make<FalseColorFilter>(context))};
         },
         3},
        {"VignetteAndOverlay",
         [](const auto& context) {
             return Stages{made(Filter::make<VignetteFilter>(context)),
                           made(Filter::make<OverlayBlendFilter>(context))};
         },
         2, 2},
        {"NeighbourTapsEndTheRun",
         [](const auto& context) {
             return Stages{made(Filter::make<ContrastFilter>(context)), made(Filter::make<SketchFilter>(context)),
                           made(Filter::make<ColorInvertFilter>(context))};
         },
         1},
        {"AShaderTheCompositionRefusesEndsTheRun",
         [](const auto& context) {
             return Stages{made(Filter::make<ContrastFilter>(context)),
                           made(Filter::make<Filter>(context, kStructuredFilter)),
                           made(Filter::make<ColorInvertFilter>(context))};
         },
         1},
        // A camera's frames turned upright by the first stage: the pass reads the camera at the
        // turned coordinates and is drawn at the turned size.
        {"ATurnedFirstStageFoldsWithPlainStagesAfterIt",
         [](const auto& context) {
             auto turned = made(Filter::make<ContrastFilter>(context));
             context->sync([&] { turned->setInputRotation(ImageRotation::RotateRight, 0); });
             return Stages{turned, made(Filter::make<ColorInvertFilter>(context))};
         },
         2},
        {"ATurnedFirstStageAndAStickerOver",
         [](const auto& context) {
             auto warm = made(Filter::make<Filter>(context, kWarmFilter));
             warm->uniforms().setFloat("warmth", 0.15f);
             context->sync([&] { warm->setInputRotation(ImageRotation::RotateRightFlipVertical, 0); });
             return Stages{warm, made(Filter::make<SourceOverBlendFilter>(context, 0.1f))};
         },
         2},
        // The vignette darkens by where a pixel is, which a turned coordinate would move.
        {"AStageThatPlacesByTheCoordinateEndsARunThatWasTurned",
         [](const auto& context) {
             auto turned = made(Filter::make<ContrastFilter>(context));
             context->sync([&] { turned->setInputRotation(ImageRotation::RotateLeft, 0); });
             return Stages{turned, made(Filter::make<VignetteFilter>(context))};
         },
         1},
        // The long clips' crop at no zoom keeps the whole frame: a copy that folds. A crop that
        // keeps less is drawn as the region of the run before it.
        {"ATurnedFilterAndAWholeFrameCrop",
         [](const auto& context) {
             auto turned = made(Filter::make<ContrastFilter>(context));
             context->sync([&] { turned->setInputRotation(ImageRotation::RotateRight, 0); });
             return Stages{turned, made(Filter::make<CropFilter>(context))};
         },
         2},
        {"ACropThatKeepsLessIsDrawnAsTheRunsRegion",
         [](const auto& context) {
             return Stages{made(Filter::make<ContrastFilter>(context)),
                           made(Filter::make<CropFilter>(context, CropRegion{0.25f, 0, 0.5f, 1}))};
         },
         2},
        // The vignette darkens by where a pixel is in its own frame, which a region would move.
        {"AStageThatPlacesByTheCoordinateKeepsTheCropApart",
         [](const auto& context) {
             return Stages{made(Filter::make<VignetteFilter>(context)),
                           made(Filter::make<CropFilter>(context, CropRegion{0.25f, 0, 0.5f, 1}))};
         },
         1},
        {"ATurnAfterTheFirstStageEndsTheRun",
         [](const auto& context) {
             auto turned = made(Filter::make<ColorInvertFilter>(context));
             context->sync([&] { turned->setInputRotation(ImageRotation::Rotate180, 0); });
             return Stages{made(Filter::make<ContrastFilter>(context)), turned};
         },
         1},
    };
}

class ComposedPassTest : public PipelineTest, public ::testing::WithParamInterface<FoldCase> {
protected:
    struct Chain {
        std::shared_ptr<YuvFrameSource> camera;
        Stages stages;
        std::shared_ptr<PictureSource> sticker;
        std::shared_ptr<PixelReader> out;
        std::shared_ptr<PixelReader> beside;  // a second target of the camera, when asked for
    };

    // The case's stages after a camera, ending in a reader. A second target of the camera keeps
    // every stage in a pass of its own, as they were drawn before passes were folded.
    Chain chain(const FoldCase& c, bool passByPass) {
        Chain made{*YuvFrameSource::make(context), c.stages(context), picture(stickerPicture(kSize)), reader(), {}};
        made.camera->addTarget(made.stages.front());
        if (passByPass) {
            made.beside = reader();
            made.camera->addTarget(made.beside);
        }
        for (std::size_t i = 0; i + 1 < made.stages.size(); ++i) made.stages[i]->addTarget(made.stages[i + 1]);
        if (!c.readAt.empty()) made.out->forceProcessingAtSize(c.readAt);
        made.stages.back()->addTarget(made.out);
        for (const auto& stage : made.stages)
            if (dynamic_cast<TwoInputFilter*>(stage.get())) made.sticker->addTarget(stage);
        made.sticker->processImage();
        return made;
    }

    static constexpr GLSize kSize{48, 32};
};

TEST_P(ComposedPassTest, StagesFoldedIntoTheConversionDrawTheBytesOfSeparatePasses) {
    const auto& c = GetParam();
    auto folded = chain(c, false);
    auto separate = chain(c, true);
    for (auto range : {YuvRange::Full, YuvRange::Video}) {
        auto frame = sweepFrame(kSize, 4, range);
        ASSERT_TRUE(folded.camera->processFrame(frame.planes(), range, YuvMatrix::BT709, 1.0));
        ASSERT_TRUE(separate.camera->processFrame(frame.planes(), range, YuvMatrix::BT709, 1.0));
        EXPECT_EQ(folded.camera->stagesFoldedIntoLastFrame(), c.folded);
        EXPECT_EQ(separate.camera->stagesFoldedIntoLastFrame(), 0);
        GLSize foldedSize, separateSize;
        auto pixels = folded.out->lastPixels(&foldedSize);
        EXPECT_EQ(foldedSize, separate.out->lastPixels(&separateSize).empty() ? GLSize{} : separateSize);
        expectPixels(pixels, separate.out->lastPixels(), c.tolerance,
                     std::string(c.name) + (range == YuvRange::Full ? " full" : " video"));
        for (const auto& stage : folded.stages) EXPECT_TRUE(stage->lastFrameStatus());
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, ComposedPassTest, ::testing::ValuesIn(foldCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, AFoldedStagesSettersHoldFromTheNextFrame) {
    auto frame = sweepFrame({16, 8}, 0, YuvRange::Full);
    auto camera = *YuvFrameSource::make(context);
    auto contrast = made(Filter::make<ContrastFilter>(context));
    auto out = reader();
    camera->addTarget(contrast);
    contrast->addTarget(out);
    std::vector<std::vector<std::uint8_t>> frames;
    for (float value : {1.0f, 2.0f}) {
        contrast->setContrast(value);
        ASSERT_TRUE(camera->processFrame(frame.planes(), YuvRange::Full, YuvMatrix::BT601, 0));
        EXPECT_EQ(camera->stagesFoldedIntoLastFrame(), 1);
        frames.push_back(out->lastPixels());
    }
    // Twice the contrast pushes every colour away from the middle, up to where it clips.
    int further = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
        if (i % 4 == 3) continue;
        int before = std::abs(frames[0][i] - 128), after = std::abs(frames[1][i] - 128);
        EXPECT_GE(after, before) << "byte " << i;
        further += after > before ? 1 : 0;
    }
    EXPECT_GT(further, 0);
}

// The short clips: the camera's frame turned upright, a sticker over it, and a square crop off
// the pixel edges that the movie writer reads at its own, larger size: one pass. Folded, each
// pixel is converted where the crop samples; apart, the converted frame is sampled between its
// pixels. On smooth pictures the two differ by that interpolation only, a few levels.
TEST_F(PipelineTest, ACropOffPixelEdgesReadLargerIsDrawnInTheConversionsPass) {
    constexpr GLSize kFrame{96, 64};
    Nv12 frame{kFrame, kFrame.width, kFrame.width, {}, {}};
    for (int y = 0; y < kFrame.height; ++y)
        for (int x = 0; x < kFrame.width; ++x) frame.luma.push_back(static_cast<std::uint8_t>(40 + x + y));
    for (int y = 0; y < kFrame.height / 2; ++y)
        for (int x = 0; x < kFrame.width / 2; ++x)
            frame.chroma.insert(frame.chroma.end(),
                                {static_cast<std::uint8_t>(100 + x), static_cast<std::uint8_t>(150 - y)});
    Picture sticker{rotatedSize(kFrame, ImageRotation::RotateRight), {}};
    for (int y = 0; y < sticker.size.height; ++y)
        for (int x = 0; x < sticker.size.width; ++x) {
            auto alpha = static_cast<std::uint8_t>(x * 2 + y);
            sticker.rgba.insert(sticker.rgba.end(),
                                {static_cast<std::uint8_t>(alpha * 9 / 10), static_cast<std::uint8_t>(alpha / 2),
                                 static_cast<std::uint8_t>(alpha / 5), alpha});
        }
    constexpr GLSize kMovie{48, 48};
    auto build = [&](bool passByPass) {
        auto camera = *YuvFrameSource::make(context);
        auto warm = made(Filter::make<Filter>(context, kWarmFilter));
        warm->uniforms().setFloat("warmth", 0.15f);
        context->sync([&] { warm->setInputRotation(ImageRotation::RotateRight, 0); });
        auto blend = made(Filter::make<SourceOverBlendFilter>(context, 0.1f));
        auto crop = made(Filter::make<CropFilter>(context, CropRegion{0.1244f, 0.1408f, 0.7512f, 0.5634f}));
        auto out = reader(true);
        out->forceProcessingAtSize(kMovie);
        camera->addTarget(warm);
        if (passByPass) camera->addTarget(reader());  // a second target keeps every stage apart
        warm->addTarget(blend);
        auto still = picture(sticker);
        still->addTarget(blend);
        still->processImage();
        blend->addTarget(crop);
        crop->addTarget(out);
        EXPECT_TRUE(camera->processFrame(frame.planes(), YuvRange::Full, YuvMatrix::BT601, 2.0));
        EXPECT_EQ(camera->stagesFoldedIntoLastFrame(), passByPass ? 0 : 3);
        EXPECT_TRUE(crop->lastFrameStatus());
        GLSize size;
        auto pixels = out->lastPixels(&size);
        EXPECT_EQ(size, kMovie);
        return pixels;
    };
    expectPixels(build(false), build(true), 3, "cropped in the conversion's pass");
}

// Until the sticker came the blend has nothing to draw and draws its own pass; the sticker
// brings out the frame it held, and every later frame is folded and drawn at its own time.
TEST_F(PipelineTest, AFoldedBlendWaitsForItsStickerAndKeepsTheFramesTimes) {
    auto frame = sweepFrame({16, 8}, 0, YuvRange::Full);
    auto camera = *YuvFrameSource::make(context);
    auto blend = made(Filter::make<SourceOverBlendFilter>(context, 0.1f));
    auto sticker = picture(stickerPicture({16, 8}));
    auto out = reader();
    std::vector<FrameTime> times;
    out->setFrameHandler([&](const auto&, GLSize, FrameTime time) { times.push_back(time); });
    camera->addTarget(blend);
    sticker->addTarget(blend);
    blend->addTarget(out);
    ASSERT_TRUE(camera->processFrame(frame.planes(), YuvRange::Full, YuvMatrix::BT601, 0.5));
    EXPECT_EQ(camera->stagesFoldedIntoLastFrame(), 0);
    EXPECT_TRUE(times.empty());
    sticker->processImage();
    for (FrameTime time : {1.0, 1.5})
        ASSERT_TRUE(camera->processFrame(frame.planes(), YuvRange::Full, YuvMatrix::BT601, time));
    EXPECT_EQ(camera->stagesFoldedIntoLastFrame(), 1);
    EXPECT_EQ(times, (std::vector<FrameTime>{0.5, 1.0, 1.5}));
}

}  // namespace
}  // namespace platform::gltest
