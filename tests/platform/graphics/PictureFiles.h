#pragma once
// Picture files for the decoder tests, written by the reference writers (libpng,
// libjpeg-turbo, giflib) from a description and a function giving each pixel's samples,
// so a test states the file it reads in a few lines. Writers abort on their own errors:
// a description they refuse is a fault of the test.

#include <cairo.h>
#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>  // jpeglib.h uses FILE

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace tavo::testing::pictures {

using platform::Bytes;

// ---- PNG

struct PngSpec {
    int width = 1, height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette{};                         // palette pictures
    std::vector<png_byte> paletteAlpha{};                     // their tRNS
    std::optional<png_color_16> transparentColour{};          // tRNS of grey and RGB pictures
    std::function<std::vector<int>(int x, int y)> samples{};  // one per channel, at the bit depth
};

inline Bytes png(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    if (spec.transparentColour) png_set_tRNS(png, info, nullptr, 0, &*spec.transparentColour);
    png_write_info(png, info);
    if (spec.bitDepth < 8) png_set_packing(png);
    const int channels = png_get_channels(png, info);
    const int sampleBytes = spec.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(std::size_t(spec.height));
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            for (int value : spec.samples(x, y)) {
                if (sampleBytes == 2) rows[std::size_t(y)].push_back(png_byte(value >> 8));
                rows[std::size_t(y)].push_back(png_byte(value));
            }
    for (const auto& row : rows)
        if (row.size() != std::size_t(spec.width * channels * sampleBytes)) std::abort();
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A black picture of any size in a few kilobytes, chunk by chunk: one bit a pixel, its rows
// of zeros deflated at once, where the writer above asks for every pixel in turn.
inline Bytes blankPng(int width, int height) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto put32 = [](Bytes& bytes, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    };
    auto chunk = [&](const char* type, const Bytes& data) {
        put32(out, std::uint32_t(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
    };
    Bytes header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {1, PNG_COLOR_TYPE_GRAY, 0, 0, 0});  // depth, colour, compression, filter, interlace
    chunk("IHDR", header);
    const Bytes rows(std::size_t(1 + (width + 7) / 8) * std::size_t(height), 0);  // each: filter "none", then its bits
    Bytes deflated(compressBound(uLong(rows.size())));
    uLongf length = uLongf(deflated.size());
    if (compress2(deflated.data(), &length, rows.data(), uLong(rows.size()), Z_BEST_SPEED) != Z_OK) std::abort();
    deflated.resize(length);
    chunk("IDAT", deflated);
    chunk("IEND", {});
    return out;
}

// ---- JPEG

struct JpegSpec {
    int width = 1, height = 1;
    J_COLOR_SPACE colourSpace = JCS_RGB;  // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    bool adobeMarker = true;              // CMYK: say so in Adobe's marker, as Adobe's programs do
    int quality = 90;
    bool progressive = false;
    std::vector<jpeg_scan_info> scans{};                      // a progression of its own (grey pictures)
    Bytes exif{};                                             // an APP1 segment's bytes after "Exif\0\0"
    std::function<std::vector<int>(int x, int y)> samples{};  // none: every sample mid-grey, at no cost a pixel
};

inline Bytes jpeg(const JpegSpec& spec) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr) { std::abort(); };
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(spec.width);
    info.image_height = JDIMENSION(spec.height);
    info.input_components = spec.colourSpace == JCS_GRAYSCALE ? 1 : spec.colourSpace == JCS_CMYK ? 4 : 3;
    info.in_color_space = spec.colourSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, spec.quality, TRUE);
    info.write_Adobe_marker = info.write_Adobe_marker && spec.adobeMarker;
    if (spec.progressive) jpeg_simple_progression(&info);
    if (!spec.scans.empty()) {
        info.scan_info = spec.scans.data();
        info.num_scans = int(spec.scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    if (!spec.exif.empty()) {
        Bytes segment{'E', 'x', 'i', 'f', 0, 0};
        segment.insert(segment.end(), spec.exif.begin(), spec.exif.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, segment.data(), unsigned(segment.size()));
    }
    std::vector<JSAMPLE> row(std::size_t(spec.width * info.input_components), 128);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; spec.samples && x < spec.width; ++x) {
            const auto samples = spec.samples(x, int(info.next_scanline));
            for (int c = 0; c < info.input_components; ++c)
                row[std::size_t(x * info.input_components + c)] = JSAMPLE(samples[std::size_t(c)]);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A valid progression of a grey picture with 1 + 10 × `coefficients` scans: the DC, then
// each AC coefficient alone, first its high bits, then one bit a scan.
inline std::vector<jpeg_scan_info> manyScans(int coefficients) {
    std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 0}};
    for (int k = 1; k <= coefficients; ++k) {
        scans.push_back({1, {0}, k, k, 0, 9});
        for (int bit = 8; bit >= 0; --bit) scans.push_back({1, {0}, k, k, bit + 1, bit});
    }
    return scans;
}

// The whole of an EXIF block giving only an orientation (1 to 8).
inline Bytes exifOrientation(int orientation) {
    return {'I',
            'I',
            42,
            0,
            8,
            0,
            0,
            0,  // little-endian TIFF, first directory at 8
            1,
            0,  // one entry
            0x12,
            0x01,
            3,
            0,
            1,
            0,
            0,
            0,  // orientation, SHORT, one value
            std::uint8_t(orientation),
            0,
            0,
            0,
            0,
            0,
            0,
            0};  // the value; no next directory
}

// ---- GIF

struct GifFrame {
    int left = 0, top = 0, width = 1, height = 1;
    bool interlaced = false;
    std::vector<GifColorType> colours{};  // a local table, when not empty
    int transparent = -1;                 // index, given by a graphics control block
    std::function<int(int x, int y)> index{};
};

struct GifSpec {
    int width = 1, height = 1;
    std::vector<GifColorType> colours{};  // the global table, when not empty
    std::vector<GifFrame> frames{};
};

// A colour table of giflib's: its size a power of two, padded with black.
inline ColorMapObject* colourMap(std::vector<GifColorType> colours) {
    std::size_t size = 2;
    while (size < colours.size()) size *= 2;
    colours.resize(size, GifColorType{0, 0, 0});
    return GifMakeMapObject(int(size), colours.data());
}

inline Bytes gif(const GifSpec& spec) {
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int length) {
            auto* bytes = static_cast<Bytes*>(g->UserData);
            bytes->insert(bytes->end(), data, data + length);
            return length;
        },
        &error);
    EGifSetGifVersion(file, true);
    ColorMapObject* global = spec.colours.empty() ? nullptr : colourMap(spec.colours);
    if (EGifPutScreenDesc(file, spec.width, spec.height, 8, 0, global) != GIF_OK) std::abort();
    for (const GifFrame& frame : spec.frames) {
        if (frame.transparent >= 0) {
            GraphicsControlBlock control{};
            control.TransparentColor = frame.transparent;
            GifByteType extension[4];
            const auto length = EGifGCBToExtension(&control, extension);
            EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), extension);
        }
        ColorMapObject* local = frame.colours.empty() ? nullptr : colourMap(frame.colours);
        if (EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local) != GIF_OK)
            std::abort();
        std::vector<int> rows;
        if (frame.interlaced) {
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < frame.height; y += step) rows.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y) rows.push_back(y);
        }
        std::vector<GifPixelType> line(std::size_t(frame.width));
        for (int y : rows) {
            for (int x = 0; x < frame.width; ++x) line[std::size_t(x)] = GifPixelType(frame.index(x, y));
            if (EGifPutLine(file, line.data(), frame.width) != GIF_OK) std::abort();
        }
        if (local) GifFreeMapObject(local);
    }
    EGifCloseFile(file, &error);
    if (global) GifFreeMapObject(global);
    return out;
}

// ---- reading back

// A decoded picture's pixel as cairo holds it: premultiplied 0xAARRGGBB.
inline std::uint32_t argb(const platform::Image& image, int x, int y) {
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace tavo::testing::pictures
