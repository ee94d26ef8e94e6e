// Pictures decoded for the place they are drawn into: no more pixels than the place has,
// in every form the formats allow, the whole picture's size kept for layout, and a picture
// too large for any surface read a row at a time rather than whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PictureFit.h"
#include "tests/platform/graphics/PictureFiles.h"

namespace platform {
namespace {

namespace pictures = tavo::testing::pictures;
using pictures::argb;

std::string sizeText(PixelSize size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

TEST(PictureFitTests, ThePictureShrinksUntilOneSideJustCoversItsPlace) {
    constexpr int kFree = 0;
    const struct Case {
        const char* name;
        PixelSize natural;
        PictureFit fit;
        PixelSize decoded;
    } cases[] = {
        {"a phone photo in a list tile (aspect fill)", {4032, 3024}, {188, 252}, {336, 252}},
        {"the same photo in the web view's width", {4032, 3024}, {640, kFree}, {640, 480}},
        {"a square in a wide banner", {4096, 4096}, {640, 300}, {640, 640}},
        {"a tall picture in the web view's width", {1000, 16000}, {640, kFree}, {640, 10240}},
        {"a side that does not divide evenly rounds up", {1000, 333}, {640, kFree}, {640, 214}},
        {"smaller than its place: whole, never enlarged", {100, 80}, {640, 1136}, {100, 80}},
        {"one side smaller than its place: whole", {700, 100}, {640, 1136}, {700, 100}},
        {"the whole picture", {4096, 4096}, PictureFit::whole(), {4096, 4096}},
        {"a place of nothing keeps a pixel", {50, 10}, {kFree, kFree}, {1, 1}},
        {"an extreme shape keeps a pixel of its short side", {8192, 2}, {64, kFree}, {64, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizeText(c.fit.decodedSize(c.natural)), sizeText(c.decoded));
    }
}

TEST(PictureFitTests, AUnitedPlaceServesBothPlaces) {
    const PictureFit tile{188, 252}, web{640, 0};
    const PictureFit both = tile.unitedWith(web);
    for (PixelSize natural : {PixelSize{4000, 100}, PixelSize{100, 4000}, PixelSize{4032, 3024}, PixelSize{50, 50}}) {
        SCOPED_TRACE(sizeText(natural));
        const PixelSize united = both.decodedSize(natural);
        for (const PictureFit& one : {tile, web}) {
            EXPECT_GE(united.width, one.decodedSize(natural).width);
            EXPECT_GE(united.height, one.decodedSize(natural).height);
        }
    }
    EXPECT_EQ(tile.unitedWith(PictureFit::whole()), PictureFit::whole());
    EXPECT_EQ(PictureFit::ofPoints(94, 63, 2), (PictureFit{188, 126}));
    EXPECT_EQ(PictureFit::ofPoints(93.2, 0, 2), (PictureFit{187, 0}));
}

// Four quadrants of their own colour: whatever the decoder averages, each corner keeps its
// quadrant's colour.
constexpr std::uint32_t kQuadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
int quadrantOf(int x, int y, int width, int height) { return (x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2); }
std::vector<int> rgbOf(std::uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }

bool closeTo(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

Bytes quadrantPng(int width, int height, bool interlaced) {
    pictures::PngSpec spec{.width = width, .height = height, .interlaced = interlaced};
    spec.samples = [=](int x, int y) { return rgbOf(kQuadrants[quadrantOf(x, y, width, height)]); };
    return pictures::png(spec);
}

Bytes quadrantJpeg(int width, int height, bool progressive) {
    pictures::JpegSpec spec{.width = width, .height = height, .quality = 95, .progressive = progressive};
    spec.samples = [=](int x, int y) { return rgbOf(kQuadrants[quadrantOf(x, y, width, height)]); };
    return pictures::jpeg(spec);
}

Bytes quadrantGif(int width, int height, bool interlaced) {
    const std::vector<GifColorType> colours{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    return pictures::gif({width, height, colours, {{0, 0, width, height, interlaced, {}, -1, [=](int x, int y) {
                                                        return quadrantOf(x, y, width, height);
                                                    }}}});
}

TEST(PictureFitTests, EveryFormatDecodesToThePixelsItsPlaceNeeds) {
    const struct Case {
        const char* name;
        Bytes file;
        int tolerance;
    } cases[] = {
        {"PNG", quadrantPng(256, 192, false), 0},
        {"interlaced PNG", quadrantPng(256, 192, true), 0},
        {"baseline JPEG", quadrantJpeg(256, 192, false), 6},
        {"progressive JPEG", quadrantJpeg(256, 192, true), 6},
        {"GIF", quadrantGif(256, 192, false), 0},
        {"interlaced GIF", quadrantGif(256, 192, true), 0},
    };
    // Through libjpeg's eighths and the average after them alike: 256 to 40 is neither.
    for (const PictureFit& fit : {PictureFit{32, 0}, PictureFit{40, 30}, PictureFit{0, 96}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(fit.width) + " x " + std::to_string(fit.height));
            auto image = Image::decode(c.file, 2, fit);
            ASSERT_TRUE(image);
            const PixelSize decoded = fit.decodedSize({256, 192});
            EXPECT_EQ(sizeText({image->pixelWidth(), image->pixelHeight()}), sizeText(decoded));
            EXPECT_EQ(sizeText(image->naturalPixelSize()), "256 x 192");
            // Laid out as the whole picture: its points are the file's pixels over the scale.
            EXPECT_EQ(image->size().width, 128);
            EXPECT_EQ(image->size().height, 96);
            const int right = decoded.width - 1, bottom = decoded.height - 1;
            EXPECT_TRUE(closeTo(argb(*image, 0, 0), kQuadrants[0], c.tolerance)) << std::hex << argb(*image, 0, 0);
            EXPECT_TRUE(closeTo(argb(*image, right, 0), kQuadrants[1], c.tolerance))
                << std::hex << argb(*image, right, 0);
            EXPECT_TRUE(closeTo(argb(*image, 0, bottom), kQuadrants[2], c.tolerance));
            EXPECT_TRUE(closeTo(argb(*image, right, bottom), kQuadrants[3], c.tolerance));
        }
    }
}

// Shrinking averages the pixels each decoded one stands for, so fine detail turns to its
// mean colour instead of whichever pixel a sample hits; transparency is averaged
// premultiplied, so a clear pixel adds no colour.
TEST(PictureFitTests, AShrunkPictureAveragesThePixelsItStandsFor) {
    pictures::PngSpec stripes{.width = 64, .height = 64, .colourType = PNG_COLOR_TYPE_RGB_ALPHA};
    stripes.samples = [](int x, int) {
        return x % 2 ? std::vector<int>{255, 255, 255, 255} : std::vector<int>{255, 0, 0, 0};
    };
    pictures::JpegSpec lines{.width = 64, .height = 64, .quality = 100};
    lines.samples = [](int, int y) { return y % 2 ? rgbOf(0xFFFFFFFF) : rgbOf(0xFF000000); };
    const struct Case {
        const char* name;
        Bytes file;
        std::uint32_t expected;
        int tolerance;
    } cases[] = {
        {"white and clear columns", pictures::png(stripes), 0x80808080, 1},
        {"white and black rows", pictures::jpeg(lines), 0xFF808080, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::decode(c.file, 1, {8, 8});
        ASSERT_TRUE(image);
        ASSERT_EQ(image->pixelWidth(), 8);
        for (auto [x, y] : {std::pair{0, 0}, {3, 5}, {7, 7}})
            EXPECT_TRUE(closeTo(argb(*image, x, y), c.expected, c.tolerance)) << std::hex << argb(*image, x, y);
    }
}

// cairo makes no surface wider than 32767 pixels, so a picture of 32768 decoded whole gives
// nothing: decoded for a place, it still comes, which it could not if its whole bitmap were
// ever made. (The app's own limits refuse such a picture before decoding; these are a
// test's, to reach past what cairo can hold.)
TEST(PictureFitTests, APictureLargerThanAnySurfaceIsReadARowAtATime) {
    constexpr int kWide = 32768, kHigh = 16;
    const PictureLimits limits{65535, std::int64_t(kWide) * kHigh};
    pictures::PngSpec greyPng{.width = kWide, .height = kHigh, .colourType = PNG_COLOR_TYPE_GRAY};
    greyPng.samples = [](int x, int) { return std::vector<int>{x < kWide / 2 ? 0 : 255}; };
    pictures::PngSpec interlacedPng = greyPng;
    interlacedPng.interlaced = true;
    pictures::JpegSpec greyJpeg{.width = kWide, .height = kHigh, .colourSpace = JCS_GRAYSCALE};
    greyJpeg.samples = [](int x, int) { return std::vector<int>{x < kWide / 2 ? 0 : 255}; };
    const std::vector<GifColorType> colours{{0, 0, 0}, {255, 255, 255}};
    const struct Case {
        const char* name;
        Bytes file;
        std::size_t trailing;  // bytes after the picture: a GIF's end mark follows its frame
    } cases[] = {
        {"PNG", pictures::png(greyPng), 0},
        {"interlaced PNG", pictures::png(interlacedPng), 0},
        {"JPEG", pictures::jpeg(greyJpeg), 0},
        {"GIF",
         pictures::gif({kWide,
                        kHigh,
                        colours,
                        {{0, 0, kWide, kHigh, false, {}, -1, [](int x, int) { return x < kWide / 2 ? 0 : 1; }}}}),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureDecoder::decode(c.file, limits, PictureFit::whole()), nullptr);
        DecodedSurface::Measures measures;
        cairo_surface_t* surface = PictureDecoder::decode(c.file, limits, {64, 0}, &measures);
        ASSERT_NE(surface, nullptr);
        auto image = Image::fromSurface(surface, 1, measures.natural);
        cairo_surface_destroy(surface);
        EXPECT_EQ(sizeText({image->pixelWidth(), image->pixelHeight()}), "64 x 1");
        EXPECT_EQ(sizeText(measures.natural), sizeText({kWide, kHigh}));
        // Read through to the picture's end, however little of it was kept.
        EXPECT_EQ(measures.length, c.file.size() - c.trailing);
        EXPECT_TRUE(closeTo(argb(*image, 10, 0), 0xFF000000, 4)) << std::hex << argb(*image, 10, 0);
        EXPECT_TRUE(closeTo(argb(*image, 53, 0), 0xFFFFFFFF, 4)) << std::hex << argb(*image, 53, 0);
    }
}

// The limits are the picture's own size, whatever place it is decoded for: a picture just
// past either of them is refused before a pixel is decoded even for a small place, where it
// would shrink to a few pixels, and one just at them decodes for it. The files are whole,
// so a picture let through would decode.
TEST(PictureFitTests, TheSizeLimitsHoldForTheWholePictureNotItsPlace) {
    constexpr int kSide = Image::kMaxPixelSide;
    constexpr int kSquare = 4096;  // a square of Image::kMaxPixels
    static_assert(std::int64_t(kSquare) * kSquare == Image::kMaxPixels);
    // A picture of one pixel's height covers a square place only whole: a strip is shrunk
    // for a place of a free height, as in a web page.
    const PictureFit width64{64, 0}, height64{0, 64}, square64{64, 64};
    const struct Size {
        const char* name;
        int width, height;
        PictureFit place;
        bool decoded;
    } sizes[] = {
        {"a side at its limit", kSide, 1, width64, true},
        {"a side past it", kSide + 1, 1, width64, false},
        {"the other side at its limit", 1, kSide, height64, true},
        {"the other side past it", 1, kSide + 1, height64, false},
        {"all its pixels at their limit", kSquare, kSquare, square64, true},
        {"all its pixels past it", kSquare + 1, kSquare, square64, false},
    };
    const auto blankJpeg = [](int width, int height) {
        return pictures::jpeg({.width = width, .height = height, .colourSpace = JCS_GRAYSCALE});
    };
    // A GIF's size is its screen's: a frame of one pixel on it is a whole picture.
    const auto blankGif = [](int width, int height) {
        return pictures::gif({width, height, {{0, 0, 0}, {255, 255, 255}}, {{.index = [](int, int) { return 1; }}}});
    };
    const struct Format {
        const char* name;
        std::function<Bytes(int, int)> file;
    } formats[] = {{"PNG", pictures::blankPng}, {"JPEG", blankJpeg}, {"GIF", blankGif}};
    for (const Format& format : formats) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(format.name) + ", " + size.name);
            const Bytes file = format.file(size.width, size.height);
            ASSERT_EQ(PictureDecoder::sizeOf(file), (PixelSize{size.width, size.height}));
            ::testing::internal::CaptureStderr();
            auto image = Image::decode(file, 1, size.place);
            const std::string log = ::testing::internal::GetCapturedStderr();
            const std::string refusal = "picture of " + sizeText({size.width, size.height}) + " pixels refused";
            EXPECT_EQ(log.find(refusal) != std::string::npos, !size.decoded) << log;
            EXPECT_EQ(bool(image), size.decoded);
            if (!image || !size.decoded) continue;
            EXPECT_EQ(sizeText(image->naturalPixelSize()), sizeText({size.width, size.height}));
            EXPECT_EQ(sizeText({image->pixelWidth(), image->pixelHeight()}),
                      sizeText(size.place.decodedSize({size.width, size.height})));
        }
    }
}

// A picture decoded for a small place must not stand in for a larger one; one decoded for
// a larger place, or whole, serves every smaller one.
TEST(PictureFitTests, APictureServesThePlacesItHasPixelsFor) {
    const Bytes file = quadrantPng(400, 300, false);
    auto small = Image::decode(file, 1, {50, 50});
    auto whole = Image::decode(file);
    ASSERT_TRUE(small && whole);
    ASSERT_EQ(sizeText({small->pixelWidth(), small->pixelHeight()}), "67 x 50");
    const struct Case {
        PictureFit fit;
        bool bySmall;
    } cases[] = {
        {{50, 50}, true},
        {{20, 40}, true},
        {{66, 0}, true},
        {{0, 50}, true},
        {{100, 100}, false},
        {{68, 0}, false},
        {PictureFit::whole(), false},
        {{400, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fit.width) + " x " + std::to_string(c.fit.height));
        EXPECT_EQ(small->serves(c.fit), c.bySmall);
        EXPECT_TRUE(whole->serves(c.fit));
    }
}

// Drawn into the same place, the shrunk picture covers what the whole one covers, with the
// same colours, and its pressed-state copies and caps keep the whole picture's points.
TEST(PictureFitTests, AShrunkPictureDrawsWhereTheWholeOneDoes) {
    const Bytes file = quadrantPng(400, 300, false);
    auto small = Image::decode(file, 2, {50, 50});
    auto whole = Image::decode(file, 2);
    ASSERT_TRUE(small && whole);
    EXPECT_EQ(small->resizable({10, 10, 10, 10})->size().width, 200);
    auto drawn = [](const Image& image) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 40);
        cairo_t* cr = cairo_create(target);
        image.draw(cr, Rect{5, 5, 50, 30});
        cairo_destroy(cr);
        auto out = Image::fromSurface(target, 1);
        cairo_surface_destroy(target);
        return out;
    };
    auto fromSmall = drawn(*small), fromWhole = drawn(*whole);
    for (auto [x, y] : {std::pair{6, 6}, {53, 6}, {6, 33}, {53, 33}, {2, 2}, {57, 37}})
        EXPECT_TRUE(closeTo(argb(*fromSmall, x, y), argb(*fromWhole, x, y), 2))
            << x << ", " << y << ": " << std::hex << argb(*fromSmall, x, y) << " " << argb(*fromWhole, x, y);
}

}  // namespace
}  // namespace platform
