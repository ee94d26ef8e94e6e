/*
 * Writes a cairo surface as a PNG file in memory. The two common 32-bit formats are converted a
 * row at a time to RGB or straight-alpha RGBA and written by libpng with settings that favour
 * speed; other formats go through cairo's own writer. Both ways append to the same byte array
 * through a callback. Whether alpha is written is settled before the first row, because the header
 * and the row buffer's size depend on it.
 */
#include "platform/graphics/PngEncoder.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in the array when libpng asks for a flush, so there is nothing to push on.
void noFlush(png_structp) {}

cairo_status_t appendCairoBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A surface with alpha whose every pixel is opaque (a screenshot) is written as RGB, as
// cairo's own writer does.
bool isOpaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, in bytes, because cairo may pad them beyond their pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// One row of cairo's native-endian pixels as PNG samples.
void convertRow(const std::uint32_t* pixels, int width, bool alpha, png_byte* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[x];
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (!alpha) {
            *out++ = png_byte(r);
            *out++ = png_byte(g);
            *out++ = png_byte(b);
            continue;
        }
        // PNG stores colour not multiplied by alpha, so the multiplication is undone here.
        const std::uint32_t a = p >> 24;
        // Alpha 0 has no colour to recover and would divide by zero.
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 255) {
            // Adding half of alpha rounds to nearest: a sample of 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. A premultiplied sample is at most its alpha, which keeps the result
            // within 255.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        *out++ = png_byte(r);
        *out++ = png_byte(g);
        *out++ = png_byte(b);
        *out++ = png_byte(a);
    }
}

// libpng reports errors by a long jump back here: nothing with a destructor is made between
// the jump's mark and its end, and what the caller owns is only read after it.
bool writeRows(const unsigned char* data, int width, int height, int stride, bool alpha, png_byte* row, Bytes& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // `info` is tested before the mark is set, and both failures share one cleanup. Neither
    // pointer changes after the mark, so both still hold their values when an error jumps back.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Paeth filtering stores each byte as its difference from a prediction made from its
    // neighbours, so flat areas become runs of equal bytes. Runs are all that Z_RLE matches, which
    // makes it quick; the pixels are unaffected.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        convertRow(reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride)), width, alpha,
                   row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Bytes PngEncoder::encode(cairo_surface_t* surface) {
    Bytes out;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return out;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // A surface that is not an image surface reports an invalid format and takes this way too.
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
        cairo_surface_write_to_png_stream(surface, appendCairoBytes, &out);
        return out;
    }
    // Drawing still pending must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return out;
    const int stride = cairo_image_surface_get_stride(surface);
    // RGB24 leaves its top byte undefined, so that byte is never tested or written as alpha.
    const bool alpha = format == CAIRO_FORMAT_ARGB32 && !isOpaque(data, width, height, stride);
    // Made here and not in `writeRows`, where an error's jump would skip its destructor.
    std::vector<png_byte> row(std::size_t(width) * (alpha ? 4 : 3));
    // An error can come after some bytes were appended; clearing them means a caller gets a
    // complete file or nothing.
    if (!writeRows(data, width, height, stride, alpha, row.data(), out)) out.clear();
    return out;
}

}  // namespace platform
