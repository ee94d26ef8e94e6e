#pragma once
// The renderer's frame: an ARGB32 surface whose pages are touched on a worker from the
// moment it is made. A new frame's memory is mapped page by page on first write, and the
// first clear of a 640×1136 frame spent about 8 ms doing so in the middle of the launch's
// first frame, while the main thread had sat idle earlier waiting for its fonts.
// Main thread only, apart from the worker's own touching.

#include <cairo.h>

#include <memory>

namespace platform {

class FrameSurface {
public:
    FrameSurface(int pixelWidth, int pixelHeight);
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;  // owns the surface
    FrameSurface& operator=(const FrameSurface&) = delete;

    // The surface, once no worker touches its pixels any more: it waits for a worker that
    // has started, and takes the work back from one that has not (the first frame then
    // maps the pages itself, as before), so a busy queue never holds a frame up.
    cairo_surface_t* surface() const;

private:
    struct Warming;
    void settle() const;

    cairo_surface_t* surface_;
    mutable std::shared_ptr<Warming> warming_;  // shared with the worker; null once settled
};

}  // namespace platform
