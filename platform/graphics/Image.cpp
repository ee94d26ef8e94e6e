/*
 * Keeps a picture either as a cairo surface or as a file's bytes that turn into one on first use,
 * and hides the difference behind surface(), which whatever needs pixels goes through. Sizes come
 * from the header or the surface, so layout does not force a decode. New pictures wrap a surface
 * by taking their own reference, after which the code that made the surface drops its own. Drawing
 * cuts the held pixels into one or nine pieces and stretches each to its target.
 */
#include "platform/graphics/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/JpegEncoder.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PngEncoder.h"

namespace platform {

namespace {
constexpr PictureLimits kLimits{Image::kMaxPixelSide, Image::kMaxPixels};
}  // namespace

// A file's bytes and the size its header gives, decoded once on the first call for pixels.
class Image::Encoded {
public:
    Encoded(Bytes data, int width, int height, std::string name)
        : data_(std::move(data)), width_(width), height_(height), name_(std::move(name)) {}
    ~Encoded() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    Encoded(const Encoded&) = delete;
    Encoded& operator=(const Encoded&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // The first caller decodes while others that arrive meanwhile wait in call_once; later calls
    // return the stored result, which stays null after a failure.
    cairo_surface_t* surface() {
        std::call_once(decoded_, [this] {
            // The temporary image drops its reference when this statement ends, so a second one is
            // taken to keep the pixels. Its scale goes with it, hence the plain 1.
            if (auto image = decode(data_, 1)) surface_ = cairo_surface_reference(image->surface_);
            if (!surface_) logWarning("graphics", "unreadable picture \"" + name_ + "\"");
            // Swapping with an empty temporary frees the memory, which clear() need not do. This
            // happens after a failed decode too, as no second try follows.
            Bytes().swap(data_);
            // Stored last, so whoever sees awaitsDecoding() turn false finds the outcome already
            // written.
            done_.store(true, std::memory_order_release);
        });
        return surface_;
    }
    bool awaitsDecoding() const { return !done_.load(std::memory_order_acquire); }
    // The exchange lets one of several threads win. Even the winner gets false if the pixels were
    // decoded in the meantime, since no work is left.
    bool claim() { return !claimed_.exchange(true, std::memory_order_acq_rel) && awaitsDecoding(); }

private:
    Bytes data_;  // until decoded
    const int width_, height_;
    const std::string name_;
    std::once_flag decoded_;
    std::atomic<bool> done_{false};       // set once decoded_ has run
    std::atomic<bool> claimed_{false};    // someone has taken on decoding it
    cairo_surface_t* surface_ = nullptr;  // owned reference, written once under decoded_
};

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

cairo_surface_t* Image::surface() const { return encoded_ ? encoded_->surface() : surface_; }

bool Image::awaitsDecoding() const { return encoded_ && encoded_->awaitsDecoding(); }

bool Image::claimDecoding() const { return encoded_ && encoded_->claim(); }

// The caller keeps its own reference and must still release it. A scale of zero or less becomes 1,
// as size() divides by it.
std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* surface, double scale) {
    auto image = make<Image>();
    image->surface_ = cairo_surface_reference(surface);
    image->scale_ = scale > 0 ? scale : 1;
    return image;
}

std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* surface, double scale, PixelSize natural) {
    auto image = fromSurface(surface, scale);
    // natural_ stays 0 × 0 when the surface holds the whole picture, which naturalPixelSize()
    // reads as "use the held size".
    if (natural.width != image->pixelWidth() || natural.height != image->pixelHeight()) image->natural_ = natural;
    return image;
}

std::shared_ptr<Image> Image::filled(Size size, double scale, Color color) {
    // Rounded to whole pixels and at least one: 10.4 points at scale 2 make 21 pixels, and 0
    // points make 1.
    int w = std::max(1, int(std::lround(size.width * scale)));
    int h = std::max(1, int(std::lround(size.height * scale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = fromSurface(s, scale);
    cairo_surface_destroy(s);
    return image;
}

std::shared_ptr<Image> Image::decode(const Bytes& data, double scale, const PictureFit& fit) {
    return decodeMeasured(data, scale, fit).image;
}

Image::Decoded Image::decodeMeasured(const Bytes& data, double scale, const PictureFit& fit) {
    DecodedSurface::Measures measures;
    cairo_surface_t* s = PictureDecoder::decode(data, kLimits, fit, &measures);
    if (!s) return {};
    Decoded decoded{fromSurface(s, scale, measures.natural), measures.length};
    cairo_surface_destroy(s);
    return decoded;
}

namespace {

double scaleOfFile(const std::filesystem::path& path) {
    std::string stem = path.stem().string();
    return stem.size() > 3 && stem.ends_with("@2x") ? 2 : 1;
}

}  // namespace

// Files are read with FileSystem::readFile, sized from the file: a stream iterated a byte
// at a time grew its vector over and over, and a launch reads some sixty pictures.
std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path) {
    auto data = FileSystem::readFile(path);
    return data ? decode(*data, scaleOfFile(path)) : nullptr;
}

std::shared_ptr<Image> Image::fromFileDecodedOnUse(const std::filesystem::path& path) {
    auto data = FileSystem::readFile(path);
    if (!data) return nullptr;
    const auto size = PictureDecoder::sizeOf(*data);
    // An unreadable header or a size past the limits is refused here; damage further in shows only
    // when the pixels are first asked for.
    if (!size || !kLimits.admit(*size)) return nullptr;
    auto image = make<Image>();
    image->encoded_ = std::make_shared<Encoded>(std::move(*data), size->width, size->height, path.filename().string());
    image->scale_ = scaleOfFile(path);
    return image;
}

// For a file decoded on use this is the header's width, before decoding and also after a decode
// that failed.
int Image::pixelWidth() const {
    if (encoded_) return encoded_->width();
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}
int Image::pixelHeight() const {
    if (encoded_) return encoded_->height();
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}
PixelSize Image::naturalPixelSize() const {
    return natural_.width > 0 ? natural_ : PixelSize{pixelWidth(), pixelHeight()};
}

// The fit is applied to the whole picture's size, not to the pixels held, and both sides must
// reach the result: 100 × 80 held does not serve a need of 100 × 90.
bool Image::serves(const PictureFit& fit) const {
    const PixelSize needed = fit.decodedSize(naturalPixelSize());
    return pixelWidth() >= needed.width && pixelHeight() >= needed.height;
}

// A 640 × 1136 picture at scale 2 is 320 × 568 points, even when it was decoded to fewer pixels.
Size Image::size() const {
    const PixelSize natural = naturalPixelSize();
    return {natural.width / scale_, natural.height / scale_};
}

// The copy shares the pixels: a surface through one more reference, an undecoded file through the
// same Encoded, so one decode serves both.
std::shared_ptr<Image> Image::resizable(EdgeInsets capInsets) const {
    auto copy = make<Image>();
    copy->surface_ = surface_ ? cairo_surface_reference(surface_) : nullptr;
    copy->encoded_ = encoded_;
    copy->scale_ = scale_;
    copy->natural_ = natural_;
    copy->capInsets_ = capInsets;
    copy->placeholder_ = placeholder_;
    return copy;
}

std::shared_ptr<Image> Image::scaledTo(Size size) const {
    if (!surface()) return make<Image>();
    int w = std::max(1, int(std::lround(size.width * scale_)));
    int h = std::max(1, int(std::lround(size.height * scale_)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // draw() works in points, so the context is scaled to make them fill the w × h pixels.
    cairo_scale(cr, scale_, scale_);
    draw(cr, Rect{0, 0, size.width, size.height});
    cairo_destroy(cr);
    auto image = fromSurface(s, scale_);
    cairo_surface_destroy(s);
    return image;
}

Bytes Image::pngData() const { return PngEncoder::encode(surface()); }

bool Image::writePng(const std::filesystem::path& path) const {
    // Checked before the file is opened, since opening truncates what is already there.
    if (!surface()) return false;
    Bytes png = pngData();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out.flush());
}

Bytes Image::jpegData(double quality) const {
    // 0.8 becomes 80, and 0 becomes 1, the lowest quality passed on.
    return JpegEncoder::encode(surface(), std::clamp(int(std::lround(quality * 100)), 1, 100));
}

Color Image::pixel(int x, int y) const {
    cairo_surface_t* pixels = surface();
    if (!pixels || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return {};
    // cairo asks for a flush before a surface's memory is read directly, so that pending drawing
    // has reached it.
    cairo_surface_flush(pixels);
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    int stride = cairo_image_surface_get_stride(pixels);
    std::uint32_t v;
    std::memcpy(&v, data + y * stride + x * 4, 4);
    double a = ((v >> 24) & 0xff) / 255.0;
    // A clear pixel has no colour to recover, and the next line would divide by zero.
    if (a == 0) return {};
    // Undoes the premultiplication: alpha 128 with red stored as 64 gives red 0.5.
    return {((v >> 16) & 0xff) / 255.0 / a, ((v >> 8) & 0xff) / 255.0 / a, (v & 0xff) / 255.0 / a, a};
}

std::vector<std::uint8_t> Image::premultipliedRGBA() const {
    std::vector<std::uint8_t> rgba;
    cairo_surface_t* pixels = surface();
    if (!pixels) return rgba;
    cairo_surface_flush(pixels);
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    int stride = cairo_image_surface_get_stride(pixels);
    int w = pixelWidth(), h = pixelHeight();
    rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v;
            std::memcpy(&v, data + y * stride + x * 4, 4);
            std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            // Shifting the native 32-bit word, alpha in its top byte, gives R, G, B, A whatever
            // the machine's byte order.
            p[0] = std::uint8_t(v >> 16);
            p[1] = std::uint8_t(v >> 8);
            p[2] = std::uint8_t(v);
            p[3] = std::uint8_t(v >> 24);
        }
    return rgba;
}

void Image::drawPiece(cairo_t* cr, const Rect& src, const Rect& dst, double alpha) const {
    // A zero inset makes an empty row or column of pieces, which ends here, before the division by
    // the source size.
    if (src.isEmpty() || dst.isEmpty()) return;
    // A sub-surface with padded edges keeps a stretched middle from bleeding in the caps. The
    // whole picture pads the same by itself, and cairo draws it by its fast paths.
    const bool whole = src.x() == 0 && src.y() == 0 && src.width() == pixelWidth() && src.height() == pixelHeight();
    // Both branches yield a reference owned here, released at the end.
    cairo_surface_t* piece =
        whole ? cairo_surface_reference(surface())
              : cairo_surface_create_for_rectangle(surface(), src.x(), src.y(), src.width(), src.height());
    cairo_save(cr);
    // The padded source has no edge, so painting without this clip would spread over everything
    // around the target.
    cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
    cairo_clip(cr);
    // Moving first and scaling second puts the piece's top left pixel at the target's corner; 10
    // pixels into 30 points scale by 3.
    cairo_translate(cr, dst.x(), dst.y());
    cairo_scale(cr, dst.width() / src.width(), dst.height() / src.height());
    cairo_set_source_surface(cr, piece, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(piece);
}

void Image::draw(cairo_t* cr, const Rect& rect, double alpha) const {
    if (!surface() || rect.isEmpty()) return;
    const double w = pixelWidth(), h = pixelHeight();
    if (capInsets_.isZero()) {
        drawPiece(cr, Rect{0, 0, w, h}, rect, alpha);
        return;
    }
    // Caps in pixels and in points; caps larger than the target shrink evenly.
    double l = capInsets_.left, r = capInsets_.right, t = capInsets_.top, b = capInsets_.bottom;
    // Caps of 30 and 30 in a target 40 wide give 2/3: each is drawn 20 wide and the middle
    // vanishes.
    double fx = l + r > rect.width() ? rect.width() / (l + r) : 1;
    double fy = t + b > rect.height() ? rect.height() / (t + b) : 1;
    const Size points = size();
    // Held pixels per point, which can differ from scale_: a file 200 pixels wide at scale 2 but
    // held at 100 is 100 points wide, so one pixel per point.
    const double xScale = w / points.width, yScale = h / points.height;
    // Four cuts along each axis bound three pieces: the source cuts are in held pixels, the target
    // cuts in points. Only the target's caps shrink by fx and fy, so the whole cap is still shown.
    double xs[4] = {0, l * xScale, w - r * xScale, w};
    double ys[4] = {0, t * yScale, h - b * yScale, h};
    double xd[4] = {rect.minX(), rect.minX() + l * fx, rect.maxX() - r * fx, rect.maxX()};
    double yd[4] = {rect.minY(), rect.minY() + t * fy, rect.maxY() - b * fy, rect.maxY()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            drawPiece(cr, Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                      Rect{xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]}, alpha);
}

}  // namespace platform
