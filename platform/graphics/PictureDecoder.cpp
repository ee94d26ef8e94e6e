/*
 * Picks the decoder whose signature the data begins with and hands it the complete data, signature
 * included. The size query and the decoding share this one test, so they cannot disagree about the
 * format. Nothing is kept between calls.
 */
#include "platform/graphics/PictureDecoder.h"

#include <algorithm>
#include <iterator>

#include "platform/graphics/GifDecoder.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PngDecoder.h"

namespace platform {
namespace {

template <std::size_t N>
bool startsWith(const Bytes& data, const std::uint8_t (&signature)[N]) {
    // The length is tested first, so data shorter than the signature, empty data included, is
    // never read past its end.
    return data.size() >= N && std::equal(std::begin(signature), std::end(signature), data.begin());
}

}  // namespace

std::optional<PictureDecoder::Format> PictureDecoder::formatOf(const Bytes& data) {
    if (startsWith(data, PngDecoder::kSignature)) return Format::Png;
    if (startsWith(data, JpegDecoder::kSignature)) return Format::Jpeg;
    if (startsWith(data, GifDecoder::kSignature)) return Format::Gif;
    return std::nullopt;
}

std::optional<PixelSize> PictureDecoder::sizeOf(const Bytes& data) {
    const auto format = formatOf(data);
    if (!format) return std::nullopt;
    switch (*format) {
        case Format::Png: return PngDecoder::sizeOf(data);
        case Format::Jpeg: return JpegDecoder::sizeOf(data);
        case Format::Gif: return GifDecoder::sizeOf(data);
    }
    // Each enumerator returns inside the switch; this covers only a value outside the enum.
    return std::nullopt;
}

cairo_surface_t* PictureDecoder::decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                        DecodedSurface::Measures* measures) {
    const auto format = formatOf(data);
    // No decoder has run here, so the caller's `measures` keep whatever they held.
    if (!format) return nullptr;
    switch (*format) {
        case Format::Png: return PngDecoder::decode(data, limits, fit, measures);
        case Format::Jpeg: return JpegDecoder::decode(data, limits, fit, measures);
        case Format::Gif: return GifDecoder::decode(data, limits, fit, measures);
    }
    return nullptr;
}

}  // namespace platform
