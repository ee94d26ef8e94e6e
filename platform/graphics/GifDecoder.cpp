#include "platform/graphics/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/graphics/ByteReader.h"
#include "platform/graphics/DecodedSurface.h"
#include "platform/graphics/PictureRows.h"

namespace platform {
namespace {

// giflib takes a short read for the end of the file.
int readBytes(GifFileType* gif, GifByteType* out, int length) {
    return int(static_cast<ByteReader*>(gif->UserData)->read(out, std::size_t(std::max(length, 0))));
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, CloseGif>;

GifFile openGif(ByteReader& reader) {
    int error = 0;
    return GifFile(DGifOpen(&reader, readBytes, &error));
}

// Skips extensions up to the first frame's description, keeping the transparent colour
// its graphics control gives (-1 for none). False when the file holds no frame.
bool findFirstFrame(GifFileType* gif, int& transparent) {
    transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK) return false;
        if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
        if (record != EXTENSION_RECORD_TYPE) return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
        GraphicsControlBlock control;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
}

// The frame's colours as cairo pixels; indexes past the table and the transparent one are clear.
std::array<std::uint32_t, 256> paletteOf(const ColorMapObject& map, int transparent) {
    std::array<std::uint32_t, 256> palette{};
    const int count = std::min(map.ColorCount, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map.Colors[i];
        palette[std::size_t(i)] = 0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
    }
    if (transparent >= 0 && transparent < 256) palette[std::size_t(transparent)] = 0;
    return palette;
}

// The rows of a frame in the order the file holds them: all of them, or the four
// interlaced passes (every eighth row from 0, every eighth from 4, every fourth from 2,
// every second from 1).
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    return rows;
}

// Rows of the file's screen: the frame's pixels in their place, clear around them.
bool readFrame(GifFileType* gif, int transparent, PictureRows& rows) {
    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0 ||
        frame.Left + frame.Width > rows.width() || frame.Top + frame.Height > rows.height())
        return false;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map) return false;
    const auto palette = paletteOf(*map, transparent);
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    for (int row : rowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
        std::uint32_t* pixels = rows.row(frame.Top + row);
        std::fill(pixels, pixels + rows.width(), 0u);
        for (int x = 0; x < frame.Width; ++x) pixels[frame.Left + x] = palette[line[std::size_t(x)]];
        rows.rowWritten(frame.Top + row);
    }
    for (int y = 0; y < rows.height(); ++y) {
        if (y >= frame.Top && y < frame.Top + frame.Height) continue;
        std::uint32_t* pixels = rows.row(y);
        std::fill(pixels, pixels + rows.width(), 0u);
        rows.rowWritten(y);
    }
    return true;
}

}  // namespace

std::optional<PixelSize> GifDecoder::sizeOf(const Bytes& data) {
    ByteReader reader(data);
    GifFile gif = openGif(reader);
    if (!gif) return std::nullopt;
    return PixelSize{gif->SWidth, gif->SHeight};
}

cairo_surface_t* GifDecoder::decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                    DecodedSurface::Measures* measures) {
    ByteReader reader(data);
    GifFile gif = openGif(reader);
    const PixelSize screen{gif ? gif->SWidth : 0, gif ? gif->SHeight : 0};
    if (!gif || !limits.admit(screen)) return nullptr;
    int transparent = -1;
    if (!findFirstFrame(gif.get(), transparent)) return nullptr;
    DecodedSurface surface(fit.decodedSize(screen));
    if (!surface.isValid()) return nullptr;
    PictureRows rows(screen, surface);
    if (!readFrame(gif.get(), transparent, rows)) return nullptr;
    // Through the first frame: that is all of the picture that is shown.
    if (measures) *measures = {screen, reader.position()};
    return surface.release();
}

}  // namespace platform
