// The leak suppressions' scope. With lsan.supp in force, as the suite and the fuzz targets
// read it, the libraries' own caches are not reported, and a block our code loses is, also
// one that fontconfig or cairo allocated on our behalf: an entry matching every stack with a
// frame of theirs would hide a font match or a decoded surface we forget to destroy.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <string>
#include <thread>

#include "platform/graphics/DecodedSurface.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"

namespace {

bool leaksReported() { return __lsan_do_recoverable_leak_check() != 0; }

// What one planted leak allocates, and how the test frees it again once it is reported.
struct PlantedLeak {
    const char* name;
    void* (*plant)();
    void (*release)(void*);
};

[[gnu::noinline]] void* plantedBlockOfProjectCode() {
    auto* lost = new int[16];
    lost[0] = 1;
    return lost;
}

// A font match that is never destroyed: its pattern is allocated inside fontconfig.
[[gnu::noinline]] void* plantedFontconfigMatch() {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans CJK SC"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// A decoder's surface that is released and never destroyed: its pixels are cairo's.
[[gnu::noinline]] void* plantedDecodedSurface() {
    platform::DecodedSurface surface({8, 8});
    return surface.release();
}

const PlantedLeak kPlantedLeaks[] = {
    {"BlockOfProjectCode", plantedBlockOfProjectCode, [](void* block) { delete[] static_cast<int*>(block); }},
    {"FontconfigMatch", plantedFontconfigMatch, [](void* match) { FcPatternDestroy(static_cast<FcPattern*>(match)); }},
    {"DecodedSurface", plantedDecodedSurface,
     [](void* surface) { cairo_surface_destroy(static_cast<cairo_surface_t*>(surface)); }},
};

class LeakProbe : public testing::TestWithParam<PlantedLeak> {
protected:
    // What the suites do with the libraries, so that their caches are built: texts in both
    // weights measured and drawn, a picture decoded and written.
    static void SetUpTestSuite() {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 60);
        cairo_t* cr = cairo_create(target);
        for (const platform::Font& font : {platform::Font::systemFont(14), platform::Font::boldSystemFont(17)}) {
            platform::TextLayout text;
            text.setFont(font);
            text.setText("Tavo 视频 12");
            text.draw(cr, {0, 0}, platform::Color::black());
        }
        cairo_destroy(cr);
        auto picture = platform::Image::fromSurface(target, 1);
        cairo_surface_destroy(target);
        ASSERT_TRUE(platform::Image::decode(picture->pngData()));
        ASSERT_TRUE(platform::Image::decode(picture->jpegData(0.8)));
    }

    // Planted on a thread of its own and kept only complemented, so that no stack or register
    // still points at it: the leak check sees it lost.
    static std::uintptr_t plantHidden(const PlantedLeak& leak) {
        std::uintptr_t hidden = 0;
        std::thread([&] { hidden = ~reinterpret_cast<std::uintptr_t>(leak.plant()); }).join();
        return hidden;
    }
};

TEST_P(LeakProbe, IsReportedAndTheLibrariesCachesAreNot) {
    const PlantedLeak& leak = GetParam();
    ASSERT_FALSE(leaksReported()) << "the libraries' caches were reported: a suppression is missing";
    const std::uintptr_t hidden = plantHidden(leak);
    EXPECT_TRUE(leaksReported()) << "the planted " << leak.name << " was not reported: a suppression hides it";
    leak.release(reinterpret_cast<void*>(~hidden));
    EXPECT_FALSE(leaksReported());
}

INSTANTIATE_TEST_SUITE_P(Planted, LeakProbe, testing::ValuesIn(kPlantedLeaks),
                         [](const testing::TestParamInfo<PlantedLeak>& info) { return std::string(info.param.name); });

}  // namespace
