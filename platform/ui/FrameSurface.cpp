#include "platform/ui/FrameSurface.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"

namespace platform {

struct FrameSurface::Warming {
    std::atomic<bool> claimed{false};  // by the worker that touches the pages, or by the owner
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // under mutex
};

FrameSurface::FrameSurface(int pixelWidth, int pixelHeight)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight)) {
    unsigned char* pixels = cairo_image_surface_get_data(surface_);
    if (!pixels) return;  // an empty or failed surface has nothing to touch
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(surface_)) * std::size_t(pixelHeight);
    warming_ = std::make_shared<Warming>();
    // The task holds a reference of its own, so a frame let go (a window resized again
    // before it drew) need not wait for the touching of pages nobody will draw on.
    cairo_surface_t* held = cairo_surface_reference(surface_);
    DispatchQueue::global(DispatchQueue::Priority::Default).async([warming = warming_, held, pixels, bytes] {
        if (!warming->claimed.exchange(true)) {
            // Zeros over zeros: the surface reads the same, its pages are now mapped.
            std::memset(pixels, 0, bytes);
            std::lock_guard lock(warming->mutex);
            warming->done = true;
            warming->finished.notify_all();
        }
        cairo_surface_destroy(held);
    });
}

FrameSurface::~FrameSurface() {
    if (warming_) warming_->claimed.store(true);  // a task yet to start touches nothing
    cairo_surface_destroy(surface_);
}

cairo_surface_t* FrameSurface::surface() const {
    settle();
    return surface_;
}

void FrameSurface::settle() const {
    if (!warming_) return;
    if (warming_->claimed.exchange(true)) {
        std::unique_lock lock(warming_->mutex);
        warming_->finished.wait(lock, [&] { return warming_->done; });
    }
    warming_.reset();
}

}  // namespace platform
