#include "platform/graphics/JpegEncoder.h"

#include <bit>

#include "platform/graphics/JpegErrors.h"

namespace platform {
namespace {

// cairo's pixels are native words: the spare byte is alpha, which is left out.
constexpr J_COLOR_SPACE kNativeXrgb = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Appends the coded bytes to `out` a buffer at a time.
struct Destination {
    jpeg_destination_mgr manager;  // first: libjpeg hands back a pointer to it
    Bytes* out;
    JOCTET buffer[16384];

    static Destination* of(j_compress_ptr info) { return reinterpret_cast<Destination*>(info->dest); }
    static void start(j_compress_ptr info) {
        Destination* self = of(info);
        self->manager.next_output_byte = self->buffer;
        self->manager.free_in_buffer = sizeof self->buffer;
    }
    static boolean flushFull(j_compress_ptr info) {
        Destination* self = of(info);
        self->out->insert(self->out->end(), self->buffer, self->buffer + sizeof self->buffer);
        start(info);
        return TRUE;
    }
    static void flushRest(j_compress_ptr info) {
        Destination* self = of(info);
        self->out->insert(self->out->end(), self->buffer,
                          self->buffer + (sizeof self->buffer - self->manager.free_in_buffer));
    }
};

// An error jumps back to the mark set here (JpegErrors): nothing with a destructor is made
// between the mark and the end, and `out` is the caller's.
bool writeJpeg(const unsigned char* data, int width, int height, int stride, int quality, Bytes& out) {
    Destination destination{{nullptr, 0, Destination::start, Destination::flushFull, Destination::flushRest}, &out, {}};
    JpegErrors errors{};
    jpeg_compress_struct info{};
    errors.attachTo(info);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = kNativeXrgb;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (quality > 90) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(data) + std::size_t(info.next_scanline) * std::size_t(stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

Bytes JpegEncoder::encode(cairo_surface_t* surface, int quality) {
    Bytes bytes;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return bytes;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return bytes;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return bytes;
    if (!writeJpeg(data, width, height, cairo_image_surface_get_stride(surface), quality, bytes)) bytes.clear();
    return bytes;
}

}  // namespace platform
