#include "platform/graphics/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <optional>
#include <vector>

#include "platform/graphics/ByteReader.h"
#include "platform/graphics/DecodedSurface.h"
#include "platform/graphics/PictureRows.h"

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
    // are native words), premultiplied where a pixel is not opaque.
    bool readPixels(PixelSize natural, DecodedSurface& surface) {
        if (setjmp(png_jmpbuf(png_))) return false;
        const int colourType = png_get_color_type(png_, info_);
        alpha_ = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png_, info_, PNG_INFO_tRNS);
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
        const bool interlaced = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
        const bool whole = surface.width() == natural.width && surface.height() == natural.height;
        if (interlaced && whole) {
            readWholeInterlaced(surface);
        } else if (interlaced) {
            readInterlacedSample(natural, surface);
        } else {
            png_read_update_info(png_, info_);
            PictureRows& rows = rows_.emplace(natural, surface);
            for (int y = 0; y < natural.height; ++y) {
                png_read_row(png_, reinterpret_cast<png_bytep>(rows.row(y)), nullptr);
                handOver(rows, y);
            }
        }
        png_read_end(png_, nullptr);
        return true;
    }

    // Through the end chunk once the pixels are read: libpng asks for no byte past it.
    std::size_t bytesRead() const { return reader_.position(); }

private:
    // libpng puts each of the seven passes' pixels in place over the rows of the surface.
    void readWholeInterlaced(DecodedSurface& surface) {
        const int passes = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        PictureRows& rows = rows_.emplace(PixelSize{surface.width(), surface.height()}, surface);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < rows.height(); ++y)
                png_read_row(png_, reinterpret_cast<png_bytep>(rows.row(y)), nullptr);
        for (int y = 0; y < rows.height(); ++y) handOver(rows, y);
    }

    // An interlaced picture cannot be read a row at a time, but its first passes hold every
    // second, fourth or eighth pixel both ways (Adam7: passes 1 to 5, 1 to 3, pass 1): those
    // alone are kept, at the coarsest step that still covers the surface, and averaged into
    // it. The other passes are read only to check the file through to its end.
    void readInterlacedSample(PixelSize natural, DecodedSurface& surface) {
        png_read_update_info(png_, info_);
        int step = 8;
        while (step > 1 && ((natural.width + step - 1) / step < surface.width() ||
                            (natural.height + step - 1) / step < surface.height()))
            step /= 2;
        const int passesKept = step == 8 ? 1 : step == 4 ? 3 : step == 2 ? 5 : 7;
        const PixelSize sampled{(natural.width + step - 1) / step, (natural.height + step - 1) / step};
        samples_.assign(std::size_t(sampled.width) * std::size_t(sampled.height), 0);
        passRow_.resize(std::size_t(natural.width));
        for (int pass = 0; pass < 7; ++pass) {
            const int columns = int(PNG_PASS_COLS(png_uint_32(natural.width), pass));
            const int passRows = int(PNG_PASS_ROWS(png_uint_32(natural.height), pass));
            if (columns == 0 || passRows == 0) continue;  // libpng skips an empty pass
            for (int j = 0; j < passRows; ++j) {
                png_read_row(png_, reinterpret_cast<png_bytep>(passRow_.data()), nullptr);
                if (pass >= passesKept) continue;
                const int y = int(PNG_ROW_FROM_PASS_ROW(png_uint_32(j), pass)) / step;
                std::uint32_t* sampleRow = &samples_[std::size_t(y) * std::size_t(sampled.width)];
                for (int i = 0; i < columns; ++i)
                    sampleRow[int(PNG_COL_FROM_PASS_COL(png_uint_32(i), pass)) / step] = passRow_[std::size_t(i)];
            }
        }
        PictureRows& rows = rows_.emplace(sampled, surface);
        for (int y = 0; y < sampled.height; ++y) {
            const std::uint32_t* sampleRow = &samples_[std::size_t(y) * std::size_t(sampled.width)];
            std::copy(sampleRow, sampleRow + sampled.width, rows.row(y));
            handOver(rows, y);
        }
    }

    void handOver(PictureRows& rows, int y) {
        if (alpha_) premultiply(rows.row(y), rows.width());
        rows.rowWritten(y);
    }

    static void premultiply(std::uint32_t* pixels, int width) {
        for (int x = 0; x < width; ++x) {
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

    ByteReader reader_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    // Members: libpng's jump back from an error skips no destructor.
    bool alpha_ = false;
    std::optional<PictureRows> rows_;
    std::vector<std::uint32_t> samples_;  // an interlaced picture's kept pixels
    std::vector<std::uint32_t> passRow_;  // one row of a pass
};

}  // namespace

std::optional<PixelSize> PngDecoder::sizeOf(const Bytes& data) {
    PngReading reading(data);
    PixelSize size;
    if (!reading.readHeader(size)) return std::nullopt;
    return size;
}

cairo_surface_t* PngDecoder::decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                    DecodedSurface::Measures* measures) {
    return DecodedSurface::decode<PngReading>(data, limits, fit, measures);
}

}  // namespace platform
