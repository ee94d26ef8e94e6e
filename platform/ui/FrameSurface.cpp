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
    DispatchQueue::global(DispatchQueue::Priority::Default).async([warming = warming_, pixels, bytes] {
        if (warming->claimed.exchange(true)) return;  // the owner took it back
        // Zeros over zeros: the surface reads the same, its pages are now mapped.
        std::memset(pixels, 0, bytes);
        std::lock_guard lock(warming->mutex);
        warming->done = true;
        warming->finished.notify_all();
    });
}

FrameSurface::~FrameSurface() {
    settle();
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
