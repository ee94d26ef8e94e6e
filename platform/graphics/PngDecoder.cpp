#include "platform/graphics/PngDecoder.h"

#include <png.h>

#include <bit>
#include <csetjmp>

#include "platform/graphics/ByteReader.h"
#include "platform/graphics/DecodedSurface.h"

namespace platform {
namespace {

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    if (static_cast<ByteReader*>(png_get_io_ptr(png))->read(out, length) != length)
        png_error(png, "the file ends early");
}

[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// One read of one file. libpng reports an error by a long jump back to the mark each step
// sets: those steps make nothing with a destructor, and what they write outlives them.
class PngReading {
public:
    explicit PngReading(const Bytes& data) : reader_{data} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReading() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    bool readHeader(PixelSize& size) {
        if (!info_ || setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, &reader_, readBytes);
        // Only the chunks that make the pixels: text, profiles and the like are skipped
        // unread (a compressed one can hold far more than its file).
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        // Each chunk's checksum guards the compressed data; the stream's own second
        // checksum costs a tenth of the decoding and guards nothing more.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_read_info(png_, info_);
        size = {int(png_get_image_width(png_, info_)), int(png_get_image_height(png_, info_))};
        return true;
    }

    // Straight-alpha B, G, R, A bytes (A, R, G, B on a big-endian machine: cairo's pixels
    // are native words) into `surface`, then premultiplied where a pixel is not opaque.
    bool readPixels(DecodedSurface& surface) {
        if (setjmp(png_jmpbuf(png_))) return false;
        const int colourType = png_get_color_type(png_, info_);
        const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png_, info_, PNG_INFO_tRNS);
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        if constexpr (std::endian::native == std::endian::little) {
            png_set_bgr(png_);
            png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        } else {
            png_set_swap_alpha(png_);
            png_set_filler(png_, 0xFF, PNG_FILLER_BEFORE);
        }
        const int passes = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < surface.height(); ++y) png_read_row(png_, surface.row(y), nullptr);
        png_read_end(png_, nullptr);
        if (alpha) premultiply(surface);
        return true;
    }

    // Through the end chunk once the pixels are read: libpng asks for no byte past it.
    std::size_t bytesRead() const { return reader_.position(); }

private:
    static void premultiply(DecodedSurface& surface) {
        for (int y = 0; y < surface.height(); ++y) {
            std::uint32_t* pixels = surface.pixels(y);
            for (int x = 0; x < surface.width(); ++x) {
                const std::uint32_t p = pixels[x], a = p >> 24;
                if (a == 255) continue;
                if (a == 0) {
                    pixels[x] = 0;
                    continue;
                }
                const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                pixels[x] =
                    (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) | ((b * a + 127) / 255);
            }
        }
    }

    ByteReader reader_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

std::optional<PixelSize> PngDecoder::sizeOf(const Bytes& data) {
    PngReading reading(data);
    PixelSize size;
    if (!reading.readHeader(size)) return std::nullopt;
    return size;
}

cairo_surface_t* PngDecoder::decode(const Bytes& data, const PictureLimits& limits, std::size_t* length) {
    return DecodedSurface::decode<PngReading>(data, limits, length);
}

}  // namespace platform
