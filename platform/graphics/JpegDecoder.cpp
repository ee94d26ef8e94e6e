#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "platform/graphics/DecodedSurface.h"
#include "platform/graphics/JpegErrors.h"
#include "platform/graphics/PictureRows.h"

// The warning codes, after jpeglib.h (through JpegErrors.h): which there are depends on
// its configuration.
#include <jerror.h>

namespace platform {
namespace {

constexpr J_COLOR_SPACE kNativeArgb = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg warns, and goes on with grey or made-up pixels, where data is missing or
// damaged; those pictures are refused. Warnings about data it skips whole are not.
void stopWhereDataIsLost(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION: JpegErrors::jumpBack(info);
        default: break;
    }
}

void limitScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > JpegDecoder::kMaxScans)
        JpegErrors::jumpBack(info);
}

// Adobe's CMYK keeps 255 for no ink: each colour is its channel times the black one.
std::uint32_t blend(std::uint32_t value, std::uint32_t black) {
    const std::uint32_t t = value * black + 128;
    return (t + (t >> 8)) >> 8;
}

void convertInvertedCmyk(std::uint32_t* row, int width) {
    auto* cmyk = reinterpret_cast<const std::uint8_t*>(row);
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const std::uint32_t k = cmyk[3];
        row[x] = 0xFF000000u | (blend(cmyk[0], k) << 16) | (blend(cmyk[1], k) << 8) | blend(cmyk[2], k);
    }
}

// One read of one file. Each step sets the mark an error jumps back to (JpegErrors): the
// steps make nothing with a destructor, and what they write outlives them.
class JpegReading {
public:
    explicit JpegReading(const Bytes& data) : data_(data) {
        errors_.attachTo(info_);
        errors_.manager.emit_message = stopWhereDataIsLost;
        progress_.progress_monitor = limitScans;
    }
    ~JpegReading() { jpeg_destroy_decompress(&info_); }
    JpegReading(const JpegReading&) = delete;
    JpegReading& operator=(const JpegReading&) = delete;

    bool readHeader(PixelSize& size) {
        if (setjmp(errors_.jump)) return false;
        jpeg_create_decompress(&info_);
        info_.progress = &progress_;
        jpeg_mem_src(&info_, data_.data(), static_cast<unsigned long>(data_.size()));
        jpeg_read_header(&info_, TRUE);
        size = {int(info_.image_width), int(info_.image_height)};
        return true;
    }

    // libjpeg scales by eighths as it decodes, taking a fraction of the work and none of the
    // memory of the whole picture: the fewest eighths that still cover the surface, whose
    // last step PictureRows averages.
    bool readPixels(PixelSize natural, DecodedSurface& surface) {
        if (setjmp(errors_.jump)) return false;
        const bool cmyk = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
        info_.out_color_space = cmyk ? JCS_CMYK : kNativeArgb;
        info_.scale_denom = 8;
        info_.scale_num = surface.width() < natural.width || surface.height() < natural.height ? 1 : 8;
        for (; info_.scale_num < 8; ++info_.scale_num) {
            jpeg_calc_output_dimensions(&info_);
            if (int(info_.output_width) >= surface.width() && int(info_.output_height) >= surface.height()) break;
        }
        jpeg_start_decompress(&info_);
        if (int(info_.output_width) < surface.width() || int(info_.output_height) < surface.height() ||
            info_.output_components != 4)
            return false;
        PictureRows& rows =
            rows_.emplace(PixelSize{int(info_.output_width), int(info_.output_height)}, surface, kRowsAtOnce);
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW pointers[kRowsAtOnce];
            const int first = int(info_.output_scanline);
            const int count = std::min(kRowsAtOnce, rows.height() - first);
            for (int i = 0; i < count; ++i) pointers[i] = reinterpret_cast<JSAMPROW>(rows.row(first + i));
            const int read = int(jpeg_read_scanlines(&info_, pointers, JDIMENSION(count)));
            for (int i = 0; i < read; ++i) {
                if (cmyk) convertInvertedCmyk(rows.row(first + i), rows.width());
                rows.rowWritten(first + i);
            }
        }
        jpeg_finish_decompress(&info_);
        return true;
    }

    // Through the end-of-image marker once the pixels are read: the memory source holds the
    // whole data, and what it has not handed over is left in its buffer.
    std::size_t bytesRead() const { return data_.size() - info_.src->bytes_in_buffer; }

private:
    // Rows handed over at once: the upsampler makes two at a time from subsampled colour.
    static constexpr int kRowsAtOnce = 8;

    const Bytes& data_;
    std::optional<PictureRows> rows_;  // a member: an error's jump back skips no destructor
    JpegErrors errors_{};
    jpeg_progress_mgr progress_{};
    jpeg_decompress_struct info_{};
};

}  // namespace

std::optional<PixelSize> JpegDecoder::sizeOf(const Bytes& data) {
    JpegReading reading(data);
    PixelSize size;
    if (!reading.readHeader(size)) return std::nullopt;
    return size;
}

cairo_surface_t* JpegDecoder::decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                     DecodedSurface::Measures* measures) {
    return DecodedSurface::decode<JpegReading>(data, limits, fit, measures);
}

}  // namespace platform
