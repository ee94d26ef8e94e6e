// Decoding the pictures a feed screen and a launch decode: list thumbnails and banners as
// the site sends them (baseline and progressive JPEG), round avatars and icons (PNG with
// alpha), the app's own pictures (its launch picture and icons), and a GIF. Ours is
// `Image::decode` of each, to a premultiplied surface; the baseline is the bare reference
// decoders of each format (libjpeg-turbo, libpng's simplified reader, giflib) into a plain
// buffer of straight-alpha pixels. Both run alternately in the same process; each pass
// decodes the whole set, and each side's median pass counts. One line per format shows
// where the time goes.
// Last line: imagedecode ours=<ms> baseline=<ms> ratio=<ours/baseline> unit=ms

#include <cairo.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "platform/graphics/Image.h"

using platform::Bytes;
using platform::Image;

namespace {

enum class Format { Jpeg, Png, Gif };
// main prints a name through int(format), so these entries must keep the order of the enumerators
// above.
const char* const kFormatNames[] = {"jpeg", "png", "gif"};

struct Picture {
    Format format;
    Bytes bytes;
};

// A thumbnail-like drawing: a gradient with soft circles and a dark band, as the site's are.
cairo_surface_t* drawThumbnail(int width, int height, int hue, bool withAlpha) {
    // The returned surface belongs to the caller; the add lambda in pictures() destroys it after
    // encoding.
    cairo_surface_t* s =
        cairo_image_surface_create(withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, width * 0.3, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.3 + hue * 0.01, 0.5, 0.8);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.2 + hue * 0.01, 0.3);
    cairo_set_source(cr, gradient);
    // The opaque picture fills its whole rectangle. With alpha, only a disc is filled: at 120x120
    // its radius is 60 - 2 = 58. The corners stay transparent except where the circles and the
    // band below, which are not clipped to the disc, add translucent pixels.
    if (withAlpha)
        cairo_arc(cr, width / 2.0, height / 2.0, std::min(width, height) / 2.0 - 2, 0, 2 * M_PI);
    else
        cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    for (int i = 0; i < 5; ++i) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        // fmod wraps the centres into the picture, so each hue scatters them differently yet the
        // same on every run. For hue 10 at 320x180, i = 0 gives x = 219, y = 155 and radius 0.12 *
        // 180 = 21.6. Hue 0 puts all five centres at the top left corner.
        cairo_arc(cr, std::fmod(hue * (i + 3) * 7.3, width), std::fmod(hue * (i + 5) * 3.1, height),
                  (0.12 + 0.05 * i) * std::min(width, height), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_rectangle(cr, 0, height * 0.4, width, height * 0.2);
    cairo_fill(cr);
    cairo_destroy(cr);
    // jpegOf and gifOf read the pixels straight from memory, so pending drawing has to be finished
    // first.
    cairo_surface_flush(s);
    return s;
}

// libjpeg requires that error_exit does not return to it. Printing the library's message and
// aborting keeps a failed picture out of the timings.
void abortOnJpegError(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::abort();
}

Bytes jpegOf(cairo_surface_t* s, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager goes in before jpeg_create_compress, because creating the object can
    // already report an error through it.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = abortOnJpegError;
    jpeg_create_compress(&info);
    // Starting from a null pointer and size 0 makes jpeg_mem_dest allocate the buffer itself and
    // grow it as needed; it is then ours to free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(cairo_image_surface_get_width(s));
    info.image_height = JDIMENSION(cairo_image_surface_get_height(s));
    info.input_components = 4;
    // On a little-endian machine cairo's 32-bit RGB24 pixel lies in memory as blue, green, red and
    // an unused byte. The input colour space must be set before jpeg_set_defaults, which derives
    // the file's colour space from it.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are found by cairo's stride, which may exceed width * 4. jpeg_write_scanlines
        // advances next_scanline, which is what ends this loop.
        JSAMPROW row = cairo_image_surface_get_data(s) + info.next_scanline * cairo_image_surface_get_stride(s);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // out and size are final only after jpeg_finish_compress, so the copy waits until here and
    // comes before the free.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// cairo hands over the PNG in several pieces, so each call appends to the Bytes passed as the
// closure.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

Bytes pngOf(cairo_surface_t* s) {
    Bytes bytes;
    cairo_surface_write_to_png_stream(s, appendTo, &bytes);
    return bytes;
}

// UserData is the Bytes pointer given to EGifOpen. Returning the full length tells giflib that the
// write succeeded.
int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<Bytes*>(gif->UserData)->insert(static_cast<Bytes*>(gif->UserData)->end(), data, data + length);
    return length;
}

// The drawing in a palette of 64 colours (two bits a channel).
Bytes gifOf(cairo_surface_t* s) {
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    Bytes bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendGif, &error);
    // An index holds red in bits 5-4, green in bits 3-2 and blue in bits 1-0, and each two-bit
    // level times 85 spans 0 to 255. Index 27 is levels 1, 2, 3, so the colour is 85, 170, 255.
    // Entries 64 to 255 stay black and no pixel uses them.
    GifColorType colours[256]{};
    for (int i = 0; i < 64; ++i)
        colours[i] = {GifByteType((i >> 4) * 85), GifByteType(((i >> 2) & 3) * 85), GifByteType((i & 3) * 85)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // With no map of its own, the image uses the global one from the screen descriptor, which has
    // to be written first.
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                 y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = row[x];
            // Keeps the top two bits of each channel, in the palette's bit order. Red 200, green
            // 100, blue 50 give levels 3, 1, 0, so the index is 48 + 4 + 0 = 52.
            line[std::size_t(x)] = GifPixelType((((v >> 22) & 3) << 4) | (((v >> 14) & 3) << 2) | ((v >> 6) & 3));
        }
        EGifPutLine(gif, line.data(), width);
    }
    // Closing writes the GIF's end marker through appendGif, so it must happen before bytes is
    // returned. The screen descriptor took a copy of the map, so ours is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

// A file that cannot be opened gives empty Bytes, which pictures() treats as missing.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<Picture> pictures() {
    std::vector<Picture> out;
    // Takes over the surface and destroys it once encoded. The progressive flag matters only for
    // JPEG.
    auto add = [&out](Format format, cairo_surface_t* s, bool progressive = false) {
        out.push_back({format, format == Format::Jpeg  ? jpegOf(s, progressive)
                               : format == Format::Png ? pngOf(s)
                                                       : gifOf(s)});
        cairo_surface_destroy(s);
    };
    for (int i = 0; i < 6; ++i) add(Format::Jpeg, drawThumbnail(320, 180, 10 * i, false));
    for (int i = 0; i < 2; ++i) add(Format::Jpeg, drawThumbnail(640, 360, 7 + 13 * i, false));
    add(Format::Jpeg, drawThumbnail(640, 360, 40, false), true);
    for (int i = 0; i < 3; ++i) add(Format::Png, drawThumbnail(120, 120, 30 * i, true));
    add(Format::Gif, drawThumbnail(320, 180, 25, false));
    const std::filesystem::path images = std::filesystem::path(TAVO_SOURCE_DIR) / "resources/images";
    for (const char* name : {"Default-568h@2x.png", "actionbar_logo@2x.png", "actionbar_ic_back_normal@2x.png",
                             "bottom_bg@2x.png", "pic_home@2x.png", "loading_fail@2x.png"}) {
        Bytes bytes = readFile(images / name);
        // Going on without a picture would shrink the PNG set and make its times incomparable with
        // other runs.
        if (bytes.empty()) {
            std::fprintf(stderr, "imagedecode: %s is missing\n", name);
            std::exit(1);
        }
        out.push_back({Format::Png, std::move(bytes)});
    }
    return out;
}

// The bare decoders: straight-alpha BGRA pixels in a plain buffer, nothing more.
std::size_t bareJpeg(const Bytes& bytes, std::vector<std::uint8_t>& pixels) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = abortOnJpegError;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets a default output format, so this choice must follow it and precede
    // jpeg_start_decompress. JPEG has no alpha; libjpeg-turbo fills that byte with 255.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    // The output size is settled by jpeg_start_decompress. A 320x180 picture takes 1280 bytes a
    // row, 230400 in all.
    const std::size_t rowBytes = std::size_t(info.output_width) * 4;
    pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels.size();
}

std::size_t barePng(const Bytes& bytes, std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) std::abort();
    // Set between the two read calls, so that libpng converts any PNG to this layout.
    // PNG_IMAGE_SIZE depends on it too: 120x120 gives 57600 bytes.
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means tightly packed rows.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
    return pixels.size();
}

std::size_t bareGif(const Bytes& bytes, std::vector<std::uint8_t>& pixels) {
    struct Reader {
        const Bytes* bytes;
        std::size_t at;
    } reader{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(
        &reader,
        [](GifFileType* g, GifByteType* to, int length) {
            auto* r = static_cast<Reader*>(g->UserData);
            // Never copies beyond the remaining bytes; at the end it returns 0, which giflib sees
            // as a failed read.
            const int n = int(std::min<std::size_t>(std::size_t(length), r->bytes->size() - r->at));
            std::copy_n(r->bytes->data() + r->at, n, to);
            r->at += std::size_t(n);
            return n;
        },
        &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour map takes precedence over the global one. The GIF from gifOf has only
    // the global map.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    pixels.resize(std::size_t(gif->SWidth) * gif->SHeight * 4);
    // Pixels are written consecutively, which matches the screen-sized buffer because gifOf's
    // single frame covers the whole screen.
    for (std::size_t i = 0; i < std::size_t(frame.ImageDesc.Width) * frame.ImageDesc.Height; ++i) {
        const GifColorType& c = map->Colors[frame.RasterBits[i] % map->ColorCount];
        pixels[i * 4] = c.Blue;
        pixels[i * 4 + 1] = c.Green;
        pixels[i * 4 + 2] = c.Red;
        pixels[i * 4 + 3] = 255;
    }
    // Closing frees the frame and the map, so it must follow the conversion loop.
    DGifCloseFile(gif, &error);
    return pixels.size();
}

}  // namespace

int main() {
    const std::vector<Picture> set = pictures();
    std::vector<std::uint8_t> buffer;
    // Being volatile, it makes every result count as used, so the compiler cannot drop the
    // decoding.
    volatile std::size_t sink = 0;
    auto oursOf = [&](Format format) {
        // format is captured by value because the parameter is gone by the time the returned
        // closure runs.
        return [&set, &sink, format] {
            for (const Picture& picture : set)
                if (picture.format == format) {
                    auto image = Image::decode(picture.bytes);
                    if (!image) std::abort();
                    sink = sink + std::size_t(image->pixelWidth());
                }
        };
    };
    auto baselineOf = [&](Format format) {
        return [&set, &sink, &buffer, format] {
            for (const Picture& picture : set)
                if (picture.format == format)
                    sink = sink + (format == Format::Jpeg  ? bareJpeg(picture.bytes, buffer)
                                   : format == Format::Png ? barePng(picture.bytes, buffer)
                                                           : bareGif(picture.bytes, buffer));
        };
    };
    double oursTotal = 0, baselineTotal = 0;
    for (Format format : {Format::Jpeg, Format::Png, Format::Gif}) {
        const auto count =
            std::count_if(set.begin(), set.end(), [format](const Picture& p) { return p.format == format; });
        auto [o, b] = bench::interleavedMedians(oursOf(format), baselineOf(format), 10, 7, 40);
        std::printf("  %-4s (%ld pictures) ours=%.3f baseline=%.3f ratio=%.3f\n", kFormatNames[int(format)],
                    long(count), o, b, o / b);
        // The totals add up each format's median, so slow formats weigh more in the final ratio.
        // Medians of 2 against 1 and 1 against 4 give 3 / 5 = 0.6, not the mean of the two ratios.
        oursTotal += o;
        baselineTotal += b;
    }
    std::printf("imagedecode ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", oursTotal, baselineTotal,
                oursTotal / baselineTotal);
    return 0;
}
