/*
 * Carries frames from a producer's thread to a layer on the main thread. displayFrame() checks and
 * converts a frame, leaves it in the inlet's single pending slot and posts one turn of the main
 * loop, in which showPendingFrame() takes the picture out and makes it the layer's contents. The
 * inlet's mutex guards the slot, the flag for the posted turn and the weak pointer to the view.
 * The layer's contents are also the source for frameSize() and frameRect(), so these describe what
 * is shown, not what is pending.
 */
#include "platform/ui/PreviewView.h"

#include <cairo.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Transaction.h"

namespace platform {

namespace {

ContentsGravity gravityFor(PreviewFillMode mode) {
    switch (mode) {
        case PreviewFillMode::Stretch: return ContentsGravity::Resize;
        case PreviewFillMode::Fill: return ContentsGravity::ResizeAspectFill;
        case PreviewFillMode::Fit: break;
    }
    return ContentsGravity::ResizeAspect;
}

// Cairo's native pixels: premultiplied, one 32-bit word of A, R, G, B per pixel.
std::shared_ptr<Image> imageFromRGBA(const std::vector<std::uint8_t>& rgba, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo wants a flush before its pixels are written directly, and a mark_dirty afterwards so
    // that it drops anything it had cached of them.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* in = rgba.data();
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which cairo may make longer than width * 4, while the
        // input has no gaps between its rows.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x, in += 4) {
            std::uint32_t a = in[3];
            // Adding 127 rounds to the nearest value: a colour of 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100. The result never exceeds the alpha, as premultiplied pixels
            // require.
            auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiplied(in[0]) << 16 | premultiplied(in[1]) << 8 | premultiplied(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    auto image = Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace

bool PreviewView::FrameInlet::displayFrame(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The conversion reads width * height * 4 bytes unchecked, so the count must match exactly: a
    // 2 x 2 frame needs 16. The cast comes first so that the product is not computed in int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        logError("ui", "preview frame refused: " + std::to_string(rgba.size()) + " bytes for " + std::to_string(width) +
                           "x" + std::to_string(height));
        return false;
    }
    // The conversion runs here, on the producer's thread, so the main thread only swaps pictures.
    auto image = imageFromRGBA(rgba, width, height);
    if (!image) return false;
    std::weak_ptr<PreviewView> view;
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(image);
        if (showPending_) return true;  // the turn already asked for shows this newer frame
        showPending_ = true;
        view = view_;
    }
    // Posted after the lock is released. The weak pointer keeps a waiting turn from holding the
    // view, and it is locked only on the main thread, so the last reference is not dropped on the
    // producer's.
    RunLoop::main().post([view] {
        if (auto shown = view.lock()) shown->showPendingFrame();
    });
    return true;
}

PreviewView::PreviewView() : PreviewView(Rect{}) {}

PreviewView::PreviewView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::black());
    setClipsToBounds(true);
    layer()->setContentsGravity(gravityFor(fillMode_));
}

std::shared_ptr<PreviewView::FrameInlet> PreviewView::frameInlet() {
    std::lock_guard lock(inlet_->mutex_);
    // Set here and not in the constructor, where no shared_ptr owns the view yet. Producers can
    // reach the inlet only through this call, so the pointer is in place before their first frame.
    inlet_->view_ = weakFromThis<PreviewView>();
    return inlet_;
}

void PreviewView::setFillMode(PreviewFillMode mode) {
    fillMode_ = mode;
    layer()->setContentsGravity(gravityFor(mode));
}

void PreviewView::showPendingFrame() {
    std::shared_ptr<Image> image;
    {
        std::lock_guard lock(inlet_->mutex_);
        image = std::move(inlet_->pending_);
        // Cleared under the same lock that empties the slot: a frame arriving later finds the flag
        // down and asks for a turn of its own.
        inlet_->showPending_ = false;
    }
    if (!image) return;
    // A live picture replaces the last one at once; it never cross-fades.
    Transaction::begin();
    Transaction::setDisableActions(true);
    layer()->setContents(std::move(image));
    Transaction::commit();
}

Size PreviewView::frameSize() const {
    const auto& image = layer()->contents();
    return image ? Size{double(image->pixelWidth()), double(image->pixelHeight())} : Size{};
}

Rect PreviewView::frameRect() const {
    Size size = frameSize();
    if (size.width <= 0) return {};
    return Layer::contentsRect(size, bounds(), gravityFor(fillMode_));
}

}  // namespace platform
