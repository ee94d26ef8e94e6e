// Every filter type of the catalogue drawn headless through the chain the catalogue builds,
// held to the same maths on the CPU, within the stock effects' tolerances (1 level of 8, 2
// for the distortions and the Sobel operator and for the three stages of type 1, whose
// rounding between stages adds up); the overlay picture that type 1 shares; the catalogue's
// pictures; and chains rebuilt over and over.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/recording/effects/VQFilterConfig.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/OverlayBlendFilter.h"
#include "platform/graphics/BundleImages.h"
#include "tests/app/recording/effects/EffectsOnCpu.h"
#include "tests/app/recording/effects/EffectsTest.h"

namespace tavo::testing {
namespace {

namespace gl = platform::gltest;
using platform::GLSize;

// The white overlay of type 1, as the GPU takes it: premultiplied.
CpuImage overlayOnCpu() {
    auto image = platform::imageNamed("filter_white_overlay");
    return CpuImage(gl::Picture{{image->pixelWidth(), image->pixelHeight()}, image->premultipliedRGBA()});
}

struct CatalogueCase {
    int type;
    const char* name;
    std::size_t stages;
    std::function<CpuImage(const CpuImage&)> onCpu;
    int tolerance;
};

void PrintTo(const CatalogueCase& entry, std::ostream* out) { *out << entry.type << " " << entry.name; }

std::vector<CatalogueCase> catalogue() {
    return {
        {0, "Original", 1, [](const CpuImage& in) { return colourGradeOnCpu(in, ColourGrade{}); }, 1},
        {1, "Dreamy", 3,
         [](const CpuImage& in) {
             auto graded = colourGradeOnCpu(in, ColourGrade{}).quantised();
             auto lit = gl::overlayBlendOnCpu(graded, overlayOnCpu()).quantised();
             return gl::tiltShiftOnCpu(lit, 1.0f, 0.4, 0.6, 0.2);
         },
         2},
        {2, "Warm", 1, [](const CpuImage& in) { return gl::contrastOnCpu(in, 4); }, 1},
        {3, "Neon", 1, [](const CpuImage& in) { return colourEdgesOnCpu(in); }, 1},
        {4, "BlackAndWhite", 1, [](const CpuImage& in) { return colourGradeOnCpu(in, blackAndWhiteGrade()); }, 1},
        {5, "FadedFilm", 1, [](const CpuImage& in) { return colourGradeOnCpu(in, fadedFilmGrade()); }, 1},
        {6, "Sketch", 1, [](const CpuImage& in) { return gl::sketchOnCpu(in, 1); }, 2},
        {7, "Watercolour", 1, [](const CpuImage& in) { return gl::erosionOnCpu(in, 4); }, 0},
        {8, "Fluorescent", 1, [](const CpuImage& in) { return gl::channelGainOnCpu(in, 1, 2, 1); }, 1},
        {9, "CatsEye", 1, [](const CpuImage& in) { return gl::vignetteOnCpu(in, 0.3, 0.5); }, 1},
        {10, "Eerie", 1,
         [](const CpuImage& in) {
             return gl::falseColorOnCpu(in, {0, 0, 0.5}, {1, 0, 0});
         },
         1},
        {11, "Negative", 1, [](const CpuImage& in) { return gl::invertOnCpu(in); }, 1},
        {12, "Swirl", 1, [](const CpuImage& in) { return gl::swirlOnCpu(in, 0.12); }, 2},
        {13, "WideAngle", 1, [](const CpuImage& in) { return gl::pinchOnCpu(in, 0.55); }, 2},
    };
}

class CatalogueTest : public EffectsTest, public ::testing::WithParamInterface<CatalogueCase> {};

// On the stock effects' small picture; type 1 on a picture of its overlay's own size, so that
// the overlay meets it texel for texel.
TEST_P(CatalogueTest, EachTypeDrawsWhatItsMathsGiveOnTheCpu) {
    const auto& entry = GetParam();
    auto stages = VQFilterConfig::filterWithType(entry.type);
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->size(), entry.stages);
    auto overlay = platform::imageNamed("filter_white_overlay");
    auto source =
        gl::testPicture(entry.type == 1 ? GLSize{overlay->pixelWidth(), overlay->pixelHeight()} : GLSize{12, 20});
    GLSize size;
    auto pixels = render(source, *stages, &size);
    EXPECT_EQ(size, source.size);
    expectPixels(pixels, entry.onCpu(CpuImage(source)).bytes(), entry.tolerance, entry.name);
}

INSTANTIATE_TEST_SUITE_P(Types, CatalogueTest, ::testing::ValuesIn(catalogue()),
                         [](const auto& info) { return std::to_string(info.param.type) + info.param.name; });

TEST_F(EffectsTest, ATypeOutsideTheStripGivesNoChainAtAll) {
    for (int type : {-1, 14, 100, -100}) EXPECT_FALSE(VQFilterConfig::filterWithType(type)) << type;
}

TEST_F(EffectsTest, EveryTypeOneChainSharesOneOverlayThatFeedsOnlyTheNewestBlend) {
    EXPECT_FALSE(VQFilterConfig::sharedOverlayPicture());
    auto first = VQFilterConfig::filterWithType(1);
    ASSERT_TRUE(first);
    auto overlay = VQFilterConfig::sharedOverlayPicture();
    ASSERT_TRUE(overlay);
    auto second = VQFilterConfig::filterWithType(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(VQFilterConfig::sharedOverlayPicture(), overlay);
    auto targets = overlay->targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.front(), (*second)[1].input);
    EXPECT_NE(targets.front(), (*first)[1].input);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::OverlayBlendFilter>((*second)[1].input));
}

TEST_F(EffectsTest, TheStripsPicturesAreAllInTheBundleAndTheStickersAreSquare) {
    auto icons = VQFilterConfig::iconOfFilters();
    ASSERT_EQ(icons.size(), std::size_t(VQFilterConfig::kFilterCount));
    for (std::size_t i = 0; i < icons.size(); ++i) EXPECT_FALSE(icons[i]->isPlaceholder()) << "icon " << i;
    auto stickers = VQFilterConfig::defaultImageOfPasters();
    ASSERT_EQ(stickers.size(), std::size_t(VQFilterConfig::kStickerCount));
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        EXPECT_FALSE(stickers[i]->isPlaceholder()) << "sticker " << i;
        // The sticker picture places a sticker as a square.
        EXPECT_EQ(stickers[i]->pixelWidth(), stickers[i]->pixelHeight()) << "sticker " << i;
    }
    EXPECT_EQ(stickers[0], platform::imageNamed("stickers_01"));
    EXPECT_EQ(stickers[17], platform::imageNamed("stickers_18"));
}

TEST_F(EffectsTest, TheWholeCatalogueRebuiltTwentyTimesLeavesNoProgramOrTexture) {
    // The shared overlay is made once and kept for the process.
    ASSERT_TRUE(VQFilterConfig::filterWithType(1));
    context->framebufferCache().purge();
    int programs = platform::GLProgram::liveCount();
    int framebuffers = platform::Framebuffer::liveObjectCount();
    auto source = gl::testPicture({8, 8});
    for (int round = 0; round < 20; ++round)
        for (int type = 0; type < VQFilterConfig::kFilterCount; ++type) {
            auto stages = VQFilterConfig::filterWithType(type);
            ASSERT_TRUE(stages) << type;
            ASSERT_FALSE(render(source, *stages).empty()) << type;
        }
    context->framebufferCache().purge();
    EXPECT_EQ(platform::GLProgram::liveCount(), programs);
    EXPECT_EQ(platform::Framebuffer::liveObjectCount(), framebuffers);
}

// Without its overlay type 1 would hold every frame back behind a blend whose second input
// never comes; it goes without the overlay instead.
TEST_F(EffectsTest, TypeOneWithoutItsOverlayPictureStillDrawsEveryFrame) {
    auto empty = platform::paths::tmp() / "effects-no-pictures";
    std::filesystem::create_directories(empty / "images");
    auto resources = platform::paths::resources();
    platform::paths::setResources(empty);
    platform::testing::resetWorld();
    auto stages = VQFilterConfig::filterWithType(1);
    platform::paths::setResources(resources);
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->size(), 2u);
    EXPECT_FALSE(VQFilterConfig::sharedOverlayPicture());
    auto source = gl::testPicture({12, 20});
    auto graded = colourGradeOnCpu(CpuImage(source), ColourGrade{}).quantised();
    expectPixels(render(source, *stages), gl::tiltShiftOnCpu(graded, 1.0f, 0.4, 0.6, 0.2).bytes(), 1, "grade and blur");
}

}  // namespace
}  // namespace tavo::testing
