/*
 * Generates big images in memory from nothing but a kind and a number, so equal requests give
 * equal bytes. serve() checks the requested path against pathOf() and leaves the rest to answer(),
 * which calls photo() or png(). The photo is painted pixel by pixel and encoded as JPEG, while the
 * PNG is assembled by hand from its chunks with zlib.
 */
#include "server/services/LargePictures.h"

#include <cairo.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/JpegEncoder.h"
#include "server/exchange/Replies.h"

namespace server {

namespace {

constexpr int kPhotoWidth = 4032, kPhotoHeight = 3024;
constexpr int kPngSide = 4096;
constexpr int kPhotoQuality = 85;

// A small, fixed generator: the same pixels on every run.
std::uint32_t nextRandom(std::uint32_t& state) {
    // Xorshift: a state of zero would stay zero for ever, so the seed has to be something else.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// PNG stores its integers with the highest byte first: 4096 becomes 0, 0, 16, 0.
void appendBigEndian(platform::Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void appendChunk(platform::Bytes& out, const char* type, const platform::Bytes& data) {
    appendBigEndian(out, std::uint32_t(data.size()));
    // The checksum covers the type and the data but not the length before them, so its start is
    // noted after the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

// Soft gradients of a hue of its own with a little grain: some 2 bits a pixel, as a
// phone's photo of a scene.
platform::Bytes LargePictures::photo(std::uint32_t number) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPhotoWidth, kPhotoHeight);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    // Cairo gives the stride in bytes; pixels are indexed as 32-bit words.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    std::uint32_t state = 2463534242u + number * 7919u;
    // Twelve hues, 30 degrees apart: number 3 gives a quarter turn. Numbers 12 apart share a hue
    // and differ in their grain, through the seed.
    const double hue = double(number % 12) / 12 * 2 * M_PI;
    // The field's wave by column and by row, and each channel's shade by the wave's value.
    std::vector<double> columns(kPhotoWidth), rows(kPhotoHeight);
    // The wave is a product of a column part and a row part, so some 7,000 sines and cosines serve
    // all 12 million pixels.
    for (int x = 0; x < kPhotoWidth; ++x) columns[std::size_t(x)] = std::sin(x / 300.0 + hue);
    for (int y = 0; y < kPhotoHeight; ++y) rows[std::size_t(y)] = std::cos(y / 220.0 - hue);
    constexpr int kSteps = 1024;
    std::vector<int> shades[3];
    // Step k runs over wave values from -1 to 1. The shades stay within 38 to 218, so the grain of
    // -12 to 11 cannot push a channel out of its byte.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < kSteps; ++k)
            shades[c].push_back(int(128 + 90 * std::sin((2.0 * k / (kSteps - 1) - 1) * 2 + c * 2.1 + hue)));
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const double wave = columns[std::size_t(x)] * rows[std::size_t(y)];
            // Maps a wave of -1 to step 0, 0 to step 511 and 1 to step 1023, the last entry of the
            // table.
            const auto step = std::size_t((wave + 1) / 2 * (kSteps - 1));
            const int grain = int(nextRandom(state) % 24) - 12;
            auto channel = [&](int c) { return std::uint32_t(std::clamp(shades[c][step] + grain, 0, 255)); };
            pixels[y * stride + x] = (channel(0) << 16) | (channel(1) << 8) | channel(2);
        }
    }
    // Cairo has to be told that the pixels were written behind its back, before the surface is
    // read.
    cairo_surface_mark_dirty(surface);
    platform::Bytes jpeg = platform::JpegEncoder::encode(surface, kPhotoQuality);
    cairo_surface_destroy(surface);
    return jpeg;
}

// Grey bands whose shade follows the number: a deflate stream of long runs.
platform::Bytes LargePictures::png(std::uint32_t number) {
    platform::Bytes raw;
    // Each row takes one filter byte and 4096 grey bytes.
    raw.reserve(std::size_t(kPngSide) * (kPngSide + 1));
    for (int y = 0; y < kPngSide; ++y) {
        raw.push_back(0);  // no filter
        // Eight bands of 512 rows: number 1 starts with shade 37, goes on with 66 at row 512 and
        // ends with 240.
        const std::uint8_t shade = std::uint8_t((number * 37 + std::uint32_t(y / 512) * 29) % 256);
        raw.insert(raw.end(), kPngSide, shade);
    }
    // Holds the buffer's capacity going into compress2() and the stream's real length coming out,
    // to which the buffer is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    platform::Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    platform::Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    platform::Bytes header;
    appendBigEndian(header, kPngSide);
    appendBigEndian(header, kPngSide);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, deflate, no filter method, not interlaced
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

std::optional<LargePictures::Kind> LargePictures::kindNamed(std::string_view name) {
    if (name == "photo") return Kind::Photo;
    if (name == "png") return Kind::Png;
    return std::nullopt;
}

std::string LargePictures::pathOf(Kind kind, std::uint32_t number) {
    return kind == Kind::Photo ? "/large/photo-" + std::to_string(number) + ".jpg"
                               : "/large/png-" + std::to_string(number) + ".png";
}

void LargePictures::answer(Exchange& exchange, Kind kind, std::uint32_t number) {
    const platform::Bytes picture = kind == Kind::Photo ? photo(number) : png(number);
    exchange.response.set_content(std::string(picture.begin(), picture.end()),
                                  kind == Kind::Photo ? "image/jpeg" : "image/png");
}

void LargePictures::serve(Exchange& exchange) {
    const auto kind = kindNamed(exchange.request.matches[1].str());
    const std::string digits = exchange.request.matches[2].str();
    // Comparing with the rebuilt path turns away a wrong extension ("photo-1.png") and leading
    // zeros ("photo-007.jpg"), which the pattern lets through. Cutting to nine digits keeps
    // stoul() and the 32-bit number in range, as this runs before the length is checked.
    const bool named = kind && exchange.request.path == pathOf(*kind, std::uint32_t(std::stoul(digits.substr(0, 9))));
    if (!named || digits.size() > 9) return replies::html(exchange.response, "404", "Not Found", 404);
    answer(exchange, *kind, std::uint32_t(std::stoul(digits)));
}

}  // namespace server
