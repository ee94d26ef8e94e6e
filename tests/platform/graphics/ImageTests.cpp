#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/Image.h"
#include "tests/platform/graphics/PictureFiles.h"
#include "tests/support/TestPaths.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

bool near(const Color& a, const Color& b, double tolerance = 0.02) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// A picture with a red left half and a blue right half.
std::shared_ptr<Image> halves(int w, int h, double scale) {
    auto image = Image::filled({w / scale, h / scale}, scale, Color::rgb(1, 0, 0));
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, w / 2, 0, w / 2, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    return image;
}

Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// A header announces the size; a picture past the limits is refused before its pixels
// are decoded (the first fixture would take 256 MB, the second 2 GB).
TEST(ImageTests, PicturesPastTheSizeLimitsAreRefusedBeforeDecoding) {
    const fs::path pictures = fs::path(tavo::testing::paths::kSourceDir) / "tests/fixtures/pictures";
    for (const char* name : {"announces-8000x8000.png", "announces-23000x23000.png"}) {
        std::ifstream in(pictures / name, std::ios::binary);
        Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(data.size(), 1000u) << name;
        EXPECT_FALSE(Image::decode(data)) << name;
    }
    struct Case {
        int width, height;
        bool decoded;
    } cases[] = {
        {Image::kMaxPixelSide, 2, true},
        {Image::kMaxPixelSide + 1, 1, false},
        {1, Image::kMaxPixelSide + 1, false},
    };
    for (const Case& c : cases) {
        auto png = Image::filled({double(c.width), double(c.height)}, 1, Color::rgb(0, 1, 0))->pngData();
        auto decoded = Image::decode(png);
        ASSERT_EQ(bool(decoded), c.decoded) << c.width << " x " << c.height;
        if (decoded) {
            EXPECT_EQ(decoded->pixelWidth(), c.width);
        }
    }
}

TEST(ImageTests, PngRoundTripKeepsPixelsAndAlpha) {
    auto image = halves(8, 4, 1);
    auto png = image->pngData();
    auto back = Image::decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 8);
    EXPECT_TRUE(near(back->pixel(1, 1), Color::rgb(1, 0, 0)));
    EXPECT_TRUE(near(back->pixel(6, 1), Color::rgb(0, 0, 1)));
    auto clear = Image::filled({2, 2}, 1, Color::rgb(0, 1, 0, 0.5));
    EXPECT_TRUE(near(Image::decode(clear->pngData())->pixel(0, 0), Color::rgb(0, 1, 0, 0.5)));
}

cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<std::pair<const Bytes*, std::size_t>*>(closure);
    if (in->second + length > in->first->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->first->data() + in->second, length);
    in->second += length;
    return CAIRO_STATUS_SUCCESS;
}
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
// The pixels of a PNG file as cairo's own reader gives them.
Bytes pixelsOf(const Bytes& png) {
    std::pair<const Bytes*, std::size_t> in{&png, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFrom, &in);
    Bytes out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const auto* data = cairo_image_surface_get_data(s);
        const int rowBytes = cairo_image_surface_get_width(s) * 4, stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
            out.insert(out.end(), data + y * stride, data + y * stride + rowBytes);
    }
    cairo_surface_destroy(s);
    return out;
}

// Our fast writer must read back exactly as cairo's own writer does, premultiplied edges,
// clear pixels and all, and keep the colour type: RGB for a surface without alpha.
TEST(ImageTests, PngFilesReadBackAsCairosOwnWriterGivesThem) {
    struct Case {
        cairo_format_t format;
        bool opaqueGround;  // an opaque screen under the drawing, as a screenshot has
    } cases[] = {{CAIRO_FORMAT_RGB24, false},
                 {CAIRO_FORMAT_ARGB32, false},
                 {CAIRO_FORMAT_ARGB32, true},
                 {CAIRO_FORMAT_A8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.format)) + (c.opaqueGround ? " on an opaque ground" : ""));
        cairo_surface_t* s = cairo_image_surface_create(c.format, 37, 23);
        cairo_t* cr = cairo_create(s);
        if (c.opaqueGround) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 37, 23);
        cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 0.2, 0, 0);
        cairo_pattern_add_color_stop_rgba(gradient, 0.5, 0.1, 0.7, 0.3, 0.6);
        cairo_pattern_add_color_stop_rgba(gradient, 1, 0, 0.4, 1, 1);
        cairo_set_source(cr, gradient);
        cairo_arc(cr, 18, 11, 14, 0, 6.283);
        cairo_fill(cr);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
        auto image = Image::fromSurface(s, 1);
        Bytes theirs;
        cairo_surface_write_to_png_stream(s, appendTo, &theirs);
        cairo_surface_destroy(s);

        const Bytes ours = image->pngData();
        ASSERT_GT(ours.size(), 26u);
        EXPECT_EQ(ours[25], theirs[25]) << "the colour type";
        const Bytes expected = pixelsOf(theirs);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(pixelsOf(ours), expected);
    }
}

TEST(ImageTests, JpegQualityChangesSizeAndStaysReadable) {
    auto image = halves(64, 64, 1);
    auto high = image->jpegData(0.95);
    auto low = image->jpegData(0.1);
    ASSERT_FALSE(high.empty());
    EXPECT_LT(low.size(), high.size());
    auto back = Image::decode(high);
    ASSERT_TRUE(back);
    EXPECT_TRUE(near(back->pixel(8, 8), Color::rgb(1, 0, 0), 0.06));
    EXPECT_TRUE(near(back->pixel(56, 8), Color::rgb(0, 0, 1), 0.06));
}

// JPEG has no alpha: a half-clear colour comes out over black, a clear one black.
TEST(ImageTests, JpegShowsTransparencyOverBlack) {
    auto image = Image::filled({16, 16}, 1, Color::rgb(0, 1, 0, 0.5));
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 8, 0, 8, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    auto back = Image::decode(image->jpegData(1.0));
    ASSERT_TRUE(back);
    EXPECT_TRUE(near(back->pixel(3, 8), Color::rgb(0, 0.5, 0), 0.04));
    EXPECT_TRUE(near(back->pixel(13, 8), Color::rgb(0, 0, 0), 0.04));
}

// Above quality 90 the colour keeps its full resolution, as the phone's writer did: red and
// blue stripes a pixel wide stay apart. At 90 and below colour is halved both ways.
TEST(ImageTests, JpegAboveNinetyKeepsFullColourResolution) {
    auto stripes = Image::filled({16, 16}, 1, Color::rgb(1, 0, 0));
    cairo_t* cr = cairo_create(stripes->surface());
    cairo_set_source_rgb(cr, 0, 0, 1);
    for (int x = 1; x < 16; x += 2) cairo_rectangle(cr, x, 0, 1, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(stripes->surface());
    for (auto [quality, apart] : {std::pair{0.95, true}, {1.0, true}, {0.9, false}, {0.5, false}}) {
        auto back = Image::decode(stripes->jpegData(quality));
        ASSERT_TRUE(back) << quality;
        EXPECT_EQ(
            near(back->pixel(6, 8), Color::rgb(1, 0, 0), 0.2) && near(back->pixel(7, 8), Color::rgb(0, 0, 1), 0.2),
            apart)
            << quality;
    }
}

TEST(ImageTests, GifGivesItsFirstFrame) {
    auto gif = Image::decode(fromHex("47494638396102000100800000ff00000000ff2c0000000002000100000202440a003b"));
    ASSERT_TRUE(gif);
    EXPECT_TRUE(near(gif->pixel(0, 0), Color::rgb(1, 0, 0)));
    EXPECT_TRUE(near(gif->pixel(1, 0), Color::rgb(0, 0, 1)));
}

TEST(ImageTests, RgbaBytesComeInRowOrderAndStayPremultiplied) {
    auto image = halves(4, 2, 1);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 1, 0, 0.5);
    cairo_rectangle(cr, 0, 1, 1, 1);  // the first pixel of the second row
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    auto rgba = image->premultipliedRGBA();
    ASSERT_EQ(rgba.size(), 4u * 2 * 4);
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4)), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin() + 12, rgba.begin() + 16)),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin() + 16, rgba.begin() + 20)),
              (std::vector<std::uint8_t>{0, 128, 0, 128}));
    EXPECT_TRUE(Image().premultipliedRGBA().empty());
}

TEST(ImageTests, BadDataGivesNothing) {
    EXPECT_FALSE(Image::decode({}));
    EXPECT_FALSE(Image::decode(fromHex("3c68746d6c3e")));  // "<html>"
    auto png = halves(8, 8, 1)->pngData();
    png.resize(png.size() / 2);
    EXPECT_FALSE(Image::decode(png));
}

TEST(ImageTests, ScaledDrawAndCaps) {
    auto image = halves(8, 8, 2);  // 4×4 points
    EXPECT_EQ(image->size(), (Size{4, 4}));
    auto wide = image->scaledTo({20, 4});
    EXPECT_EQ(wide->pixelWidth(), 40);
    EXPECT_TRUE(near(wide->pixel(5, 4), Color::rgb(1, 0, 0)));
    EXPECT_TRUE(near(wide->pixel(35, 4), Color::rgb(0, 0, 1)));

    // Caps of 1 point keep the edges; the middle stretches. A picture red | green | blue in
    // thirds of 2 pixels each at scale 2 (1 point each).
    auto thirds = Image::filled({3, 1}, 2, Color::rgb(0, 1, 0));
    cairo_t* cr = cairo_create(thirds->surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 4, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(thirds->surface());
    auto stretched = thirds->resizable({0, 1, 0, 1})->scaledTo({30, 1});
    EXPECT_TRUE(near(stretched->pixel(0, 0), Color::rgb(1, 0, 0)));
    EXPECT_TRUE(near(stretched->pixel(1, 0), Color::rgb(1, 0, 0)));
    EXPECT_TRUE(near(stretched->pixel(4, 0), Color::rgb(0, 1, 0)));   // just past the left cap
    EXPECT_TRUE(near(stretched->pixel(55, 0), Color::rgb(0, 1, 0)));  // just before the right cap
    EXPECT_TRUE(near(stretched->pixel(59, 0), Color::rgb(0, 0, 1)));
}

// A whole picture stretched over a place that does not fall on whole pixels fills it to
// its edges, and nothing outside it.
TEST(ImageTests, AStretchedPictureFillsItsPlaceToItsEdges) {
    auto red = Image::filled({4, 4}, 1, Color::rgb(1, 0, 0));
    auto canvas = Image::filled({12, 12}, 1, Color::clear());
    cairo_t* cr = cairo_create(canvas->surface());
    red->draw(cr, Rect{1.5, 1.5, 7, 7});
    cairo_destroy(cr);
    cairo_surface_mark_dirty(canvas->surface());
    for (int at : {2, 5, 7}) {
        EXPECT_TRUE(near(canvas->pixel(at, 2), Color::rgb(1, 0, 0))) << at;
        EXPECT_TRUE(near(canvas->pixel(7, at), Color::rgb(1, 0, 0))) << at;
    }
    EXPECT_NEAR(canvas->pixel(1, 5).alpha, 0.5, 0.02);  // half of it covered
    EXPECT_EQ(canvas->pixel(0, 5).alpha, 0);
    EXPECT_EQ(canvas->pixel(9, 9).alpha, 0);
}

class DecodedOnUseTests : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
    fs::path write(const std::string& name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    }
    fs::path folder = fs::temp_directory_path() / ("tavo-lazy-" + std::to_string(::getpid()));
};

TEST_F(DecodedOnUseTests, SizeFromTheHeaderAndTheSamePixelsAsADecodedFile) {
    const fs::path path = write("halves@2x.png", halves(8, 4, 2)->pngData());
    auto lazy = Image::fromFileDecodedOnUse(path);
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->scale(), 2);
    EXPECT_EQ(lazy->size(), (Size{4, 2}));
    EXPECT_EQ(lazy->premultipliedRGBA(), Image::fromFile(path)->premultipliedRGBA());
    EXPECT_FALSE(lazy->isEmpty());
    // A resizable copy draws from the same decoded pixels.
    EXPECT_EQ(lazy->resizable({1, 1, 1, 1})->surface(), lazy->surface());
}

// A JPEG or a GIF decoded on first use has its size from its header too, and the pixels
// of a picture decoded at once.
TEST_F(DecodedOnUseTests, JpegAndGifFilesAreReadTheSameWay) {
    const Bytes gif = tavo::testing::pictures::gif(
        {6, 4, {{255, 0, 0}, {0, 0, 255}}, {{0, 0, 6, 4, false, {}, -1, [](int x, int) { return x / 3; }}}});
    for (const auto& [name, bytes] :
         {std::pair{"halves.jpg", halves(16, 8, 1)->jpegData(0.9)}, {"halves@2x.gif", gif}}) {
        SCOPED_TRACE(name);
        const fs::path path = write(name, bytes);
        auto lazy = Image::fromFileDecodedOnUse(path);
        ASSERT_TRUE(lazy);
        auto now = Image::fromFile(path);
        ASSERT_TRUE(now);
        EXPECT_EQ(lazy->size(), now->size());
        EXPECT_TRUE(lazy->awaitsDecoding());
        EXPECT_EQ(lazy->premultipliedRGBA(), now->premultipliedRGBA());
        EXPECT_TRUE(near(lazy->pixel(0, 0), Color::rgb(1, 0, 0), 0.06));
    }
}

TEST_F(DecodedOnUseTests, ManyThreadsAskingAtOnceGetOneDecoding) {
    auto lazy = Image::fromFileDecodedOnUse(write("a.png", halves(64, 64, 1)->pngData()));
    ASSERT_TRUE(lazy);
    std::vector<cairo_surface_t*> seen(8);
    std::vector<std::thread> threads;
    for (auto& surface : seen) threads.emplace_back([&surface, &lazy] { surface = lazy->surface(); });
    for (auto& thread : threads) thread.join();
    for (cairo_surface_t* surface : seen) EXPECT_EQ(surface, seen.front());
    EXPECT_TRUE(seen.front());
    EXPECT_TRUE(near(lazy->pixel(63, 0), Color::rgb(0, 0, 1)));
}

// Whoever claims a picture first decodes it; the rest, resizable copies included, leave it
// to them, and a picture with nothing left to decode is never claimed.
TEST_F(DecodedOnUseTests, OnlyTheFirstClaimOfAnUndecodedPictureIsGranted) {
    auto lazy = Image::fromFileDecodedOnUse(write("a.png", halves(8, 8, 1)->pngData()));
    ASSERT_TRUE(lazy);
    auto copy = lazy->resizable({1, 1, 1, 1});
    EXPECT_TRUE(lazy->claimDecoding());
    EXPECT_FALSE(lazy->claimDecoding());
    EXPECT_FALSE(copy->claimDecoding());
    EXPECT_TRUE(lazy->awaitsDecoding()) << "a claim decodes nothing by itself";

    auto decodedFirst = Image::fromFileDecodedOnUse(write("b.png", halves(8, 8, 1)->pngData()));
    ASSERT_TRUE(decodedFirst->surface());
    EXPECT_FALSE(decodedFirst->claimDecoding());
    EXPECT_FALSE(halves(8, 8, 1)->claimDecoding());
}

TEST_F(DecodedOnUseTests, WhatCannotBeDecoded) {
    const Bytes png = halves(32, 32, 1)->pngData();
    // A readable header over pixels that are not there: the size is known, the picture is
    // empty and nothing is drawn.
    auto broken = Image::fromFileDecodedOnUse(write("cut.png", Bytes(png.begin(), png.begin() + 60)));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->size(), (Size{32, 32}));
    EXPECT_TRUE(broken->isEmpty());
    EXPECT_FALSE(broken->surface());
    EXPECT_EQ(broken->pixel(1, 1).alpha, 0);
    EXPECT_TRUE(broken->premultipliedRGBA().empty());
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(target);
    broken->draw(cr, Rect{0, 0, 4, 4});
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    // No header, no file, or a header past the limits: no picture at all.
    EXPECT_FALSE(Image::fromFileDecodedOnUse(write("text.png", Bytes{'n', 'o', 't'})));
    EXPECT_FALSE(Image::fromFileDecodedOnUse(folder / "absent.png"));
    const fs::path pictures = fs::path(tavo::testing::paths::kSourceDir) / "tests/fixtures/pictures";
    EXPECT_FALSE(Image::fromFileDecodedOnUse(pictures / "announces-8000x8000.png"));
}

class BundleImagesTests : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tavo-images-" + std::to_string(::getpid()));
        fs::create_directories(folder / "images");
        paths::setResources(folder);
        testing::resetWorld();
    }
    void TearDown() override {
        testing::resetWorld();
        paths::setResources(old);
        fs::remove_all(folder);
    }
    void write(const std::string& name, const std::shared_ptr<Image>& image) {
        auto png = image->pngData();
        std::ofstream(folder / "images" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    fs::path old = paths::resources();
    fs::path folder;
};

TEST_F(BundleImagesTests, FindsByNameWithOrWithoutExtensionPreferringTwoX) {
    write("arrow.png", Image::filled({4, 4}, 1, Color::rgb(1, 0, 0)));
    write("arrow@2x.png", Image::filled({4, 4}, 2, Color::rgb(0, 0, 1)));
    write("plain.png", Image::filled({3, 5}, 1, Color::rgb(0, 1, 0)));
    for (auto name : {"arrow", "arrow.png"}) {
        auto image = imageNamed(name);
        EXPECT_EQ(image->scale(), 2) << name;
        EXPECT_EQ(image->size(), (Size{4, 4})) << name;
    }
    EXPECT_EQ(imageNamed("plain")->size(), (Size{3, 5}));
    EXPECT_EQ(imageNamed("plain")->scale(), 1);
}

TEST_F(BundleImagesTests, MissingPictureGivesAVisiblePlaceholder) {
    auto image = imageNamed("not_drawn_yet.png");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isPlaceholder());
    EXPECT_EQ(image->size(), BundleImages::placeholderSize());
    EXPECT_GT(image->pixel(1, 1).alpha, 0.9);
    EXPECT_FALSE(BundleImages::shared()->find("../images/escape"));
}

// A picture beside the pictures folder is there to find, but no name reaches it.
TEST_F(BundleImagesTests, NoNameReachesAPictureOutsideTheFolder) {
    const Bytes png = Image::filled({4, 4}, 1, Color::rgb(1, 0, 0))->pngData();
    std::ofstream(folder / "outside.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    for (const std::string& name : std::vector<std::string>{"../outside", "../outside.png", "sub/../../outside.png",
                                                            (folder / "outside.png").string()})
        EXPECT_FALSE(BundleImages::shared()->find(name)) << name;
    write("inside.png", Image::filled({4, 4}, 1, Color::rgb(0, 1, 0)));
    EXPECT_TRUE(BundleImages::shared()->find("inside"));
}

}  // namespace
}  // namespace platform
