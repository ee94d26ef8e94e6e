#pragma once
// An immutable picture: premultiplied ARGB32 pixels, a scale (2 for "@2x" pictures) and
// optional cap insets. Sizes are in points (pixels / scale). A resizable picture keeps its
// caps at their natural size and stretches the middle (a 9-slice draw). Pictures are
// decoded on any thread and drawn on the main thread; nothing changes them afterwards.
// A picture decoded for a place smaller than itself (PictureFit) holds fewer pixels than its
// file, and keeps the file's size in points: it lays out as the whole picture would and is
// drawn from the pixels it has.
// A picture read with `fromFileDecodedOnUse` knows its size from the file's header and
// decodes its pixels the first time anything needs them, once, from whichever thread asks
// first: screens load many pictures (pressed states, panels not shown yet) that a launch
// never draws.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/PictureFit.h"

namespace platform {

class Image final : public Object {
    TAVO_OBJECT(Image, Object)
public:
    Image() = default;
    ~Image() override;

    // Takes a reference to an ARGB32 image surface.
    static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale);
    // The same for the pixels of a picture of `natural` pixels decoded smaller.
    static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale, PixelSize natural);
    // A picture of one colour, `size` in points.
    static std::shared_ptr<Image> filled(Size size, double scale, Color color);
    // Past these a picture is refused before its pixels are decoded (its header tells the
    // size), as browsers refuse them: a 60 KB PNG can announce 8000 × 8000 pixels, 256 MB.
    // The largest picture the app shows is a 640 × 1136 launch picture.
    static constexpr int kMaxPixelSide = 8192;
    static constexpr std::int64_t kMaxPixels = 4096 * 4096;
    // The largest picture file fetched: that launch picture is under 3 MB even as a PNG
    // that is not compressed at all, and the site's thumbnails, banners and avatars are
    // far smaller.
    static constexpr std::size_t kMaxFileBytes = 4 << 20;

    // PNG, JPEG or GIF (first frame), by the reference decoders (PictureDecoder), with no
    // more pixels than `fit` asks for. Null for data that is none of those, is damaged or
    // cut short, or is larger than the limits above.
    static std::shared_ptr<Image> decode(const Bytes& data, double scale = 1, const PictureFit& fit = {});
    // The same, with how many bytes from the start of `data` the picture took (0 with no
    // picture): a server may send more after a whole picture, which is none of it.
    struct Decoded {
        std::shared_ptr<Image> image;
        std::size_t length = 0;
    };
    static Decoded decodeMeasured(const Bytes& data, double scale = 1, const PictureFit& fit = {});
    // Scale 2 when the file name (before the extension) ends in "@2x".
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path);
    // The same, with the pixels decoded on first use. For the app's own files: one whose
    // header reads but whose pixels do not is found empty then (`isEmpty`), with a log line.
    static std::shared_ptr<Image> fromFileDecodedOnUse(const std::filesystem::path& path);

    // Decodes a picture read with `fromFileDecodedOnUse`: one whose pixels do not read is empty.
    bool isEmpty() const { return surface() == nullptr; }
    Size size() const;  // points, of the whole picture
    // The pixels held.
    int pixelWidth() const;
    int pixelHeight() const;
    // The pixels of the whole picture, as its file gives them.
    PixelSize naturalPixelSize() const;
    // Whether these pixels are as many as `fit` decodes the picture to (or more): a picture
    // decoded for a small place must not stand in for a larger one.
    bool serves(const PictureFit& fit) const;
    double scale() const { return scale_; }
    const EdgeInsets& capInsets() const { return capInsets_; }
    // Shown in place of a picture the bundle does not have.
    bool isPlaceholder() const { return placeholder_; }

    // The same pixels drawn with these caps kept and the middle stretched.
    std::shared_ptr<Image> resizable(EdgeInsets capInsets) const;
    // A new picture of `size` points at this scale (a plain stretch).
    std::shared_ptr<Image> scaledTo(Size size) const;

    Bytes pngData() const;
    // quality 0 to 1, as the phone's JPEG representation took it.
    Bytes jpegData(double quality) const;
    bool writePng(const std::filesystem::path& path) const;

    // Straight-alpha colour of one pixel; clear outside the picture.
    Color pixel(int x, int y) const;
    // Every pixel as tightly packed R, G, B, A bytes, first row first, premultiplied as
    // stored (what a GPU texture of the picture takes).
    std::vector<std::uint8_t> premultipliedRGBA() const;

    // Draws the picture filling `rect` (points in the context's user space).
    void draw(cairo_t* cr, const Rect& rect, double alpha = 1) const;

    // Null for an empty picture. Decodes a picture read with `fromFileDecodedOnUse`.
    cairo_surface_t* surface() const;
    // True for a picture read with `fromFileDecodedOnUse` whose pixels nobody asked for yet.
    bool awaitsDecoding() const;
    // True once, to the first caller, for a picture that awaits decoding: that caller takes
    // on asking for its pixels, so the picture is queued for decoding only once. Copies
    // made with `resizable` share the claim.
    bool claimDecoding() const;

private:
    friend class BundleImages;
    class Encoded;
    void drawPiece(cairo_t* cr, const Rect& sourcePixels, const Rect& target, double alpha) const;

    cairo_surface_t* surface_ = nullptr;  // owned reference; never written after creation
    std::shared_ptr<Encoded> encoded_;    // instead of surface_ until first use; shared by resizable copies
    double scale_ = 1;
    PixelSize natural_;  // the whole picture's pixels when fewer are held; else 0 × 0
    EdgeInsets capInsets_;
    bool placeholder_ = false;
};

}  // namespace platform
