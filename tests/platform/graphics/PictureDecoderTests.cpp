// Pictures as servers send them, in every form the formats allow, through the reference
// decoders: each form decodes to the pixels it holds, and damaged, cut-off, oversized or
// foreign data gives nothing.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PngDecoder.h"
#include "tests/platform/graphics/PictureFiles.h"
#include "tests/support/TestPaths.h"

namespace platform {
namespace {

namespace pictures = tavo::testing::pictures;
using pictures::argb;

std::vector<int> rgb(int r, int g, int b) { return {r, g, b}; }

// Within `tolerance` on each channel: lossy pictures come back near their colours.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

std::string hex(std::uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// ---- PNG

struct PngCase {
    const char* name;
    pictures::PngSpec spec;
    std::uint32_t expected[2];  // the pixels at (0, 0) and (1, 0), premultiplied ARGB
};

TEST(PictureDecoderTests, EveryPngColourTypeAndDepthGivesItsPixels) {
    const std::vector<png_color> palette{{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    auto spec = [](int colourType, int bitDepth, std::function<std::vector<int>(int x, int y)> samples) {
        return pictures::PngSpec{
            .width = 2, .colourType = colourType, .bitDepth = bitDepth, .samples = std::move(samples)};
    };
    auto withPalette = [&](int bitDepth, std::vector<png_byte> alpha) {
        auto s = spec(PNG_COLOR_TYPE_PALETTE, bitDepth, [](int x, int) { return std::vector<int>{x ? 2 : 0}; });
        s.palette = palette;
        s.paletteAlpha = std::move(alpha);
        return s;
    };
    auto withTransparent = [&](int colourType, png_color_16 colour, std::vector<int> first, std::vector<int> second) {
        auto s = spec(colourType, 8, [first, second](int x, int) { return x ? second : first; });
        s.transparentColour = colour;
        return s;
    };
    auto two = [](std::vector<int> first, std::vector<int> second) {
        return [first, second](int x, int) { return x ? second : first; };
    };
    const PngCase cases[] = {
        {"grey, 8 bits", spec(PNG_COLOR_TYPE_GRAY, 8, two({0xFF}, {0x40})), {0xFFFFFFFF, 0xFF404040}},
        {"grey, 1 bit", spec(PNG_COLOR_TYPE_GRAY, 1, two({1}, {0})), {0xFFFFFFFF, 0xFF000000}},
        {"grey, 4 bits", spec(PNG_COLOR_TYPE_GRAY, 4, two({15}, {5})), {0xFFFFFFFF, 0xFF555555}},
        {"grey, 16 bits keep their high byte",
         spec(PNG_COLOR_TYPE_GRAY, 16, two({0x1200}, {0x80FF})),
         {0xFF121212, 0xFF808080}},
        {"grey with a transparent value",
         withTransparent(PNG_COLOR_TYPE_GRAY, {0, 0, 0, 0, 0x10}, {0x20}, {0x10}),
         {0xFF202020, 0x00000000}},
        {"grey and alpha",
         spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, two({0xFF, 0xFF}, {0xFF, 0x80})),
         {0xFFFFFFFF, 0x80808080}},
        {"palette with alpha", withPalette(8, {128, 255, 64}), {0x80800000, 0x40004000}},
        {"palette, 2 bits, past the alpha table", withPalette(2, {0}), {0x00000000, 0xFF00FF00}},
        {"RGB", spec(PNG_COLOR_TYPE_RGB, 8, two({250, 128, 0}, {1, 2, 3})), {0xFFFA8000, 0xFF010203}},
        {"RGB with a transparent colour",
         withTransparent(PNG_COLOR_TYPE_RGB, {0, 1, 2, 3, 0}, {1, 2, 4}, {1, 2, 3}),
         {0xFF010204, 0x00000000}},
        {"RGB, 16 bits",
         spec(PNG_COLOR_TYPE_RGB, 16, two({0x1234, 0x5678, 0x9ABC}, {0xFFFF, 0, 0x0101})),
         {0xFF12569A, 0xFFFF0001}},
        {"RGBA, premultiplied",
         spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, two({255, 255, 0, 51}, {200, 100, 50, 0})),
         {0x33333300, 0x00000000}},
        {"RGBA, 16 bits",
         spec(PNG_COLOR_TYPE_RGB_ALPHA, 16, two({0xFFFF, 0, 0, 0x8000}, {0, 0xFFFF, 0, 0xFFFF})),
         {0x80800000, 0xFF00FF00}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::decode(pictures::png(c.spec));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->pixelWidth(), 2);
        EXPECT_EQ(hex(argb(*image, 0, 0)), hex(c.expected[0]));
        EXPECT_EQ(hex(argb(*image, 1, 0)), hex(c.expected[1]));
    }
}

// Adam7 sends the pixels in seven passes; they come back in their places.
TEST(PictureDecoderTests, AnInterlacedPngGivesTheSamePixelsAsAPlainOne) {
    for (int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY}) {
        SCOPED_TRACE(colourType);
        pictures::PngSpec spec{.width = 13, .height = 11, .colourType = colourType};
        spec.samples = [colourType](int x, int y) {
            std::vector<int> samples{(x * 19 + y * 7) % 256, (x * 3 + y * 31) % 256, (x * y) % 256, 40 + x * 10};
            samples.resize(colourType == PNG_COLOR_TYPE_GRAY ? 1 : colourType == PNG_COLOR_TYPE_RGB ? 3 : 4);
            return samples;
        };
        auto plain = Image::decode(pictures::png(spec));
        spec.interlaced = true;
        auto interlaced = Image::decode(pictures::png(spec));
        ASSERT_TRUE(plain && interlaced);
        EXPECT_EQ(interlaced->premultipliedRGBA(), plain->premultipliedRGBA());
        EXPECT_EQ(hex(argb(*interlaced, 5, 3)), hex(argb(*plain, 5, 3)));
    }
}

// ---- JPEG

pictures::JpegSpec busyJpeg(int width, int height) {
    pictures::JpegSpec spec{.width = width, .height = height};
    spec.samples = [](int x, int y) { return rgb((x * 37 + y * 11) % 256, (x * y) % 256, (255 - x * 5) % 256); };
    return spec;
}

// A progressive file holds the same coefficients as a baseline one of the same quality:
// both give the very same pixels.
TEST(PictureDecoderTests, AProgressiveJpegGivesTheSamePixelsAsABaselineOne) {
    auto spec = busyJpeg(40, 24);
    auto baseline = Image::decode(pictures::jpeg(spec));
    spec.progressive = true;
    auto progressive = Image::decode(pictures::jpeg(spec));
    ASSERT_TRUE(baseline && progressive);
    EXPECT_EQ(progressive->premultipliedRGBA(), baseline->premultipliedRGBA());
}

TEST(PictureDecoderTests, GreyAndCmykJpegsGiveTheirColours) {
    struct Case {
        const char* name;
        J_COLOR_SPACE space;
        bool adobeMarker;
        std::vector<int> left, right;  // the file's samples of each half
        std::uint32_t expected[2];
    } cases[] = {
        {"grey", JCS_GRAYSCALE, false, {30}, {220}, {0xFF1E1E1E, 0xFFDCDCDC}},
        // Adobe's inverted CMYK: 255 is no ink. No ink but full magenta and yellow is red;
        // half black over no colour is grey.
        {"CMYK", JCS_CMYK, true, {255, 0, 0, 255}, {255, 255, 255, 128}, {0xFFFF0000, 0xFF808080}},
        // Four channels without the marker are CMYK too, read the same way, as browsers do.
        {"CMYK without Adobe's marker",
         JCS_CMYK,
         false,
         {255, 0, 0, 255},
         {255, 255, 255, 128},
         {0xFFFF0000, 0xFF808080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures::JpegSpec spec{
            .width = 32, .height = 16, .colourSpace = c.space, .adobeMarker = c.adobeMarker, .quality = 95};
        spec.samples = [&c](int x, int) { return x < 16 ? c.left : c.right; };
        const Bytes file = pictures::jpeg(spec);
        const std::string_view adobe = "Adobe";
        EXPECT_EQ(std::search(file.begin(), file.end(), adobe.begin(), adobe.end()) != file.end(), c.adobeMarker);
        auto image = Image::decode(file);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(argb(*image, 4, 8), c.expected[0], 3)) << hex(argb(*image, 4, 8));
        EXPECT_TRUE(near(argb(*image, 28, 8), c.expected[1], 3)) << hex(argb(*image, 28, 8));
    }
}

// As before: the pixels stay as stored, whatever orientation the camera wrote down.
TEST(PictureDecoderTests, AJpegsExifOrientationIsNotApplied) {
    auto spec = busyJpeg(32, 16);
    spec.samples = [](int x, int) { return x < 8 ? rgb(255, 0, 0) : rgb(0, 0, 255); };
    auto plain = Image::decode(pictures::jpeg(spec));
    spec.exif = pictures::exifOrientation(6);
    const Bytes turned = pictures::jpeg(spec);
    const std::string_view exif = "Exif";
    ASSERT_NE(std::search(turned.begin(), turned.end(), exif.begin(), exif.end()), turned.end());
    auto image = Image::decode(turned);
    ASSERT_TRUE(plain && image);
    EXPECT_EQ(image->pixelWidth(), 32);
    EXPECT_EQ(image->pixelHeight(), 16);
    EXPECT_EQ(image->premultipliedRGBA(), plain->premultipliedRGBA());
    EXPECT_TRUE(near(argb(*image, 2, 2), 0xFFFF0000, 8));
}

// Every scan is a pass over the whole picture: past the limit a file is refused, however
// valid its progression.
TEST(PictureDecoderTests, AJpegOfTooManyScansIsRefused) {
    static_assert(JpegDecoder::kMaxScans == 500);
    struct Case {
        int coefficients;  // 1 + 10 of scans each
        bool decoded;
    } cases[] = {{40, true}, {49, true}, {50, false}, {63, false}};
    for (const Case& c : cases) {
        pictures::JpegSpec spec{.width = 16, .height = 16, .colourSpace = JCS_GRAYSCALE};
        spec.samples = [](int x, int y) { return std::vector<int>{(x * 16 + y * 3) % 256}; };
        spec.scans = pictures::manyScans(c.coefficients);
        SCOPED_TRACE(std::to_string(spec.scans.size()) + " scans");
        EXPECT_EQ(bool(Image::decode(pictures::jpeg(spec))), c.decoded);
    }
}

// ---- GIF

const std::vector<GifColorType> kColours{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

TEST(PictureDecoderTests, AGifGivesItsFirstFrameInPlace) {
    struct Case {
        const char* name;
        pictures::GifSpec spec;
        std::vector<std::pair<int, int>> points;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"a frame smaller than the screen on a clear ground",
         {4, 3, kColours, {{1, 1, 2, 1, false, {}, -1, [](int x, int) { return x ? 2 : 1; }}}},
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}},
         {0x00000000, 0xFF00FF00, 0xFF0000FF, 0x00000000}},
        {"its transparent colour stays clear",
         {2, 1, kColours, {{0, 0, 2, 1, false, {}, 3, [](int x, int) { return x ? 3 : 0; }}}},
         {{0, 0}, {1, 0}},
         {0xFFFF0000, 0x00000000}},
        {"its own colours before the file's",
         {2, 1, kColours, {{0, 0, 2, 1, false, {{10, 20, 30}, {40, 50, 60}}, -1, [](int x, int) { return x; }}}},
         {{0, 0}, {1, 0}},
         {0xFF0A141E, 0xFF28323C}},
        {"an index past the table is clear",
         {2, 1, {{9, 9, 9}, {8, 8, 8}}, {{0, 0, 2, 1, false, {}, -1, [](int x, int) { return x ? 3 : 1; }}}},
         {{0, 0}, {1, 0}},
         {0xFF080808, 0x00000000}},
        {"the second frame is not drawn",
         {2,
          1,
          kColours,
          {{0, 0, 2, 1, false, {}, -1, [](int, int) { return 0; }},
           {0, 0, 2, 1, false, {}, -1, [](int, int) { return 2; }}}},
         {{0, 0}, {1, 0}},
         {0xFFFF0000, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::decode(pictures::gif(c.spec));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.spec.width);
        EXPECT_EQ(image->pixelHeight(), c.spec.height);
        for (std::size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(hex(argb(*image, c.points[i].first, c.points[i].second)), hex(c.expected[i]))
                << c.points[i].first << ", " << c.points[i].second;
    }
}

TEST(PictureDecoderTests, AnInterlacedGifGivesItsRowsInOrder) {
    pictures::GifSpec spec{3, 19, kColours, {{0, 0, 3, 19, false, {}, -1, [](int x, int y) { return (x + y) % 4; }}}};
    auto plain = Image::decode(pictures::gif(spec));
    spec.frames[0].interlaced = true;
    auto interlaced = Image::decode(pictures::gif(spec));
    ASSERT_TRUE(plain && interlaced);
    EXPECT_EQ(interlaced->premultipliedRGBA(), plain->premultipliedRGBA());
    EXPECT_EQ(hex(argb(*interlaced, 0, 5)), hex(0xFF00FF00));  // (0 + 5) % 4 = 1, green
}

// The first frame's local colour table taken out, the file's own flags and all.
Bytes withoutColours(Bytes gif) {
    const std::size_t frame = 13;  // after the header, as the file has no table of its own
    if (gif[frame] != 0x2C || !(gif[frame + 9] & 0x80)) return {};
    const std::size_t tableBytes = 3u << ((gif[frame + 9] & 7) + 1);
    gif[frame + 9] = 0;
    gif.erase(gif.begin() + std::ptrdiff_t(frame + 10), gif.begin() + std::ptrdiff_t(frame + 10 + tableBytes));
    return gif;
}

TEST(PictureDecoderTests, AGifFrameOutsideItsScreenOrWithoutColoursGivesNothing) {
    auto frame = [](int left, int top, int width, int height) {
        return pictures::GifFrame{left, top, width, height, false, {}, -1, [](int, int) { return 0; }};
    };
    pictures::GifFrame ownColours = frame(0, 0, 2, 2);
    ownColours.colours = kColours;
    const Bytes withOwnColours = pictures::gif({4, 4, {}, {ownColours}});
    ASSERT_TRUE(Image::decode(withOwnColours));
    const std::pair<const char*, Bytes> cases[] = {
        {"past the right", pictures::gif({4, 4, kColours, {frame(3, 0, 2, 1)}})},
        {"past the bottom", pictures::gif({4, 4, kColours, {frame(0, 3, 1, 2)}})},
        {"no colours", withoutColours(withOwnColours)},
        {"no frame", pictures::gif({4, 4, kColours, {}})},
    };
    for (const auto& [name, data] : cases) {
        ASSERT_FALSE(data.empty()) << name;
        EXPECT_FALSE(Image::decode(data)) << name;
    }
}

// ---- what gives nothing

Bytes samplePng() {
    pictures::PngSpec spec{.width = 24, .height = 24, .colourType = PNG_COLOR_TYPE_RGB_ALPHA};
    spec.samples = [](int x, int y) { return std::vector<int>{x * 10, y * 10, (x * y) % 256, 200}; };
    return pictures::png(spec);
}
Bytes sampleJpeg(bool progressive) {
    auto spec = busyJpeg(64, 64);
    spec.progressive = progressive;
    return pictures::jpeg(spec);
}
Bytes sampleGif() {
    return pictures::gif({24, 24, kColours, {{0, 0, 24, 24, false, {}, -1, [](int x, int y) { return (x * y) % 4; }}}});
}

// A picture of each format and the bytes at its end that its decoder needs not: a GIF is
// read up to the end of its first frame, and its last byte, which closes the file, may go.
struct WholePicture {
    const char* name;
    Bytes whole;
    std::size_t trailing;  // bytes past the picture
};

std::vector<WholePicture> wholePictures() {
    return {{"PNG", samplePng(), 0},
            {"JPEG", sampleJpeg(false), 0},
            {"progressive JPEG", sampleJpeg(true), 0},
            {"GIF", sampleGif(), 1}};
}

// Whatever a connection or a full disk cut off, at the header, in the middle of the
// pixels or just before the end: none of it makes a picture of made-up or grey pixels.
TEST(PictureDecoderTests, AFileCutShortAnywhereGivesNothing) {
    for (const WholePicture& c : wholePictures()) {
        SCOPED_TRACE(c.name);
        const std::size_t needed = c.whole.size() - c.trailing;
        ASSERT_TRUE(Image::decode(Bytes(c.whole.begin(), c.whole.begin() + std::ptrdiff_t(needed))));
        for (std::size_t length :
             {std::size_t(4), std::size_t(20), needed / 3, needed / 2, needed - 12, needed - 2, needed - 1}) {
            const Bytes cut(c.whole.begin(), c.whole.begin() + std::ptrdiff_t(length));
            EXPECT_FALSE(Image::decode(cut)) << length << " of " << c.whole.size();
        }
    }
}

// A server may send more after a whole picture (blanks, a second picture): the decoder
// tells where the picture it took ends, so that nothing else is kept with it, and those
// bytes alone give the same picture.
TEST(PictureDecoderTests, TheMeasuredLengthIsThePictureAloneWhateverFollowsIt) {
    for (const WholePicture& c : wholePictures()) {
        SCOPED_TRACE(c.name);
        for (const Bytes& after : {Bytes{}, Bytes(100'000, ' '), c.whole}) {
            Bytes sent = c.whole;
            sent.insert(sent.end(), after.begin(), after.end());
            const auto decoded = Image::decodeMeasured(sent);
            ASSERT_TRUE(decoded.image) << after.size();
            EXPECT_EQ(decoded.length, c.whole.size() - c.trailing) << after.size();
            const auto alone = Image::decode(Bytes(sent.begin(), sent.begin() + std::ptrdiff_t(decoded.length)));
            ASSERT_TRUE(alone);
            EXPECT_EQ(argb(*alone, 0, 0), argb(*decoded.image, 0, 0));
        }
    }
    const std::string page = "<html><body>no picture</body></html>";
    EXPECT_EQ(Image::decodeMeasured(Bytes(page.begin(), page.end())).length, 0u);
}

TEST(PictureDecoderTests, DamagedDataGivesNothing) {
    // A changed byte in the pixel data of a PNG breaks its chunk's checksum.
    Bytes png = samplePng();
    png[png.size() - 30] ^= 0x55;
    EXPECT_FALSE(Image::decode(png));
    // A JPEG whose scan ends early, closed by the end marker: libjpeg would fill the rest in grey.
    Bytes jpeg = sampleJpeg(false);
    jpeg.resize(jpeg.size() / 2);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    EXPECT_FALSE(Image::decode(jpeg));
}

// Only PNG, JPEG and GIF are read: other formats a general decoder took, and bytes that
// merely look like one of them, give nothing.
TEST(PictureDecoderTests, OtherFormatsGiveNothing) {
    auto bytes = [](std::initializer_list<int> values) {
        Bytes out;
        for (int v : values) out.push_back(std::uint8_t(v));
        return out;
    };
    auto text = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
    const std::pair<const char*, Bytes> cases[] = {
        {"BMP", bytes({'B', 'M', 58,   0,    0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1,    0,
                       0,   0,   1,    0,    0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0x13, 0x0B,
                       0,   0,   0x13, 0x0B, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0})},
        {"PPM", text("P6\n2 1\n255\n\xff\x00\x00\x00\x00\xff")},
        {"PGM", text("P5 1 1 255 \x80")},
        {"TGA", bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255})},
        {"HDR", text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x80")},
        {"HTML", text("<html><body>502 Bad Gateway</body></html>")},
        {"a PNG signature and nothing else",
         Bytes(std::begin(PngDecoder::kSignature), std::end(PngDecoder::kSignature))},
        {"a JPEG start and nothing else", bytes({0xFF, 0xD8, 0xFF, 0xE0})},
        {"GIF89a and nothing else", text("GIF89a")},
        {"nothing", {}},
    };
    for (const auto& [name, data] : cases) {
        EXPECT_FALSE(Image::decode(data)) << name;
        EXPECT_FALSE(PictureDecoder::sizeOf(data)) << name;
    }
}

// ---- sizes

// A header's size, changed after the fact: what a hostile server can send in a few
// bytes. PNG keeps its header's checksum right.
Bytes withPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + std::size_t(i)] = std::uint8_t(width >> (24 - 8 * i));
        png[20 + std::size_t(i)] = std::uint8_t(height >> (24 - 8 * i));
    }
    const std::uint32_t crc = std::uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    return png;
}
Bytes withJpegSize(Bytes jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            return jpeg;
        }
    return {};
}
Bytes withGifSize(Bytes gif, int width, int height) {
    gif[6] = std::uint8_t(width);
    gif[7] = std::uint8_t(width >> 8);
    gif[8] = std::uint8_t(height);
    gif[9] = std::uint8_t(height >> 8);
    return gif;
}

// Past the limits the header alone refuses the picture, and says so; inside them the size
// the header gives is the size decoded. (A header that merely lies about a size within
// the limits is a file whose data runs out: nothing.)
TEST(PictureDecoderTests, AHeaderPastTheLimitsIsRefusedBeforeDecoding) {
    const int side = Image::kMaxPixelSide;
    const struct Case {
        const char* name;
        Bytes data;
        const char* logged;  // the refusal's line
    } cases[] = {
        {"PNG, one side", withPngSize(samplePng(), side + 1, 1), "picture of 8193 x 1 pixels refused"},
        {"PNG, the other", withPngSize(samplePng(), 1, side + 1), "picture of 1 x 8193 pixels refused"},
        {"PNG, all its pixels", withPngSize(samplePng(), 4097, 4096), "picture of 4097 x 4096 pixels refused"},
        {"JPEG, one side", withJpegSize(sampleJpeg(false), side + 1, 8), "picture of 8193 x 8 pixels refused"},
        {"JPEG, all its pixels", withJpegSize(sampleJpeg(false), 4100, 4100), "picture of 4100 x 4100 pixels refused"},
        {"progressive JPEG, the format's largest", withJpegSize(sampleJpeg(true), 65500, 65500),
         "picture of 65500 x 65500 pixels refused"},
        {"GIF, one side", withGifSize(sampleGif(), side + 1, 24), "picture of 8193 x 24 pixels refused"},
        {"GIF, the format's largest", withGifSize(sampleGif(), 65535, 65535),
         "picture of 65535 x 65535 pixels refused"},
        // Past what libpng itself takes: its header does not read.
        {"PNG, the format's largest", withPngSize(samplePng(), 0x7FFFFFFF, 0x7FFFFFFF), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Image::decode(c.data));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(bool(PictureDecoder::sizeOf(c.data)), *c.logged != 0);
    }
    const std::string fixture =
        (std::filesystem::path(tavo::testing::paths::kSourceDir) / "tests/fixtures/pictures/announces-8000x8000.png")
            .string();
    std::ifstream in(fixture, std::ios::binary);
    const Bytes announced((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PictureDecoder::sizeOf(announced), (PixelSize{8000, 8000}));
}

// The size read from the header alone (pictures decoded on first use) is the size decoded.
TEST(PictureDecoderTests, TheHeadersSizeIsTheDecodedSize) {
    for (const Bytes& data : {samplePng(), sampleJpeg(false), sampleJpeg(true), sampleGif()}) {
        auto image = Image::decode(data);
        ASSERT_TRUE(image);
        EXPECT_EQ(PictureDecoder::sizeOf(data), (PixelSize{image->pixelWidth(), image->pixelHeight()}));
    }
    EXPECT_EQ(PictureDecoder::sizeOf(withPngSize(samplePng(), 300, 200)), (PixelSize{300, 200}));
    EXPECT_FALSE(Image::decode(withPngSize(samplePng(), 300, 200)));
}

}  // namespace
}  // namespace platform
