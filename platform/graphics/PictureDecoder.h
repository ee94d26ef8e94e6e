#pragma once
// Picture files, whoever made them (the site's thumbnails, banners and avatars, whatever
// a server sends, the image cache's files, the app's own pictures), read by the reference
// decoders made for untrusted input: libpng, libjpeg-turbo, and giflib for a GIF's first
// frame. The format is told by the file's first bytes, never by a name or a content type;
// anything else (BMP, WebP, a page of HTML) gives nothing. Each decoder reads the header
// and refuses a picture past the limits before it makes room for its pixels, then
// decodes into a new premultiplied ARGB32 cairo surface of the size its place needs
// (PictureFit): a larger picture is scaled down on the way, a row at a time, and never
// lies whole in memory. Any thread: calls share nothing.

#include <cairo.h>

#include <optional>

#include "platform/foundation/Value.h"
#include "platform/graphics/DecodedSurface.h"

namespace platform {

class PictureDecoder {
public:
    enum class Format { Png, Jpeg, Gif };

    static std::optional<Format> formatOf(const Bytes& data);
    // The size the header announces, or nothing when there is no header that reads.
    static std::optional<PixelSize> sizeOf(const Bytes& data);
    // An owned reference to a new surface of the size `fit` gives, or null for data that is
    // none of the formats, is damaged or cut short, or announces a picture past `limits`.
    // `measures`, when given, get the picture's own size and how many bytes from the start
    // the decoder read: those alone decode to the same picture, and whatever follows them
    // is no part of it.
    static cairo_surface_t* decode(const Bytes& data, const PictureLimits& limits, const PictureFit& fit,
                                   DecodedSurface::Measures* measures = nullptr);
};

}  // namespace platform
