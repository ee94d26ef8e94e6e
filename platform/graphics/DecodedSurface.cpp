/*
 * Holds a cairo surface from its creation until release passes it on or the destructor frees it.
 */
#include "platform/graphics/DecodedSurface.h"

namespace platform {

DecodedSurface::DecodedSurface(PixelSize size)
    : size_(size), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height)) {
    // data_ stays null here, which is what isValid tests.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
    data_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
}

DecodedSurface::~DecodedSurface() {
    if (surface_) cairo_surface_destroy(surface_);
}

cairo_surface_t* DecodedSurface::release() {
    if (!isValid()) return nullptr;
    cairo_surface_mark_dirty(surface_);
    cairo_surface_t* surface = surface_;
    // Clearing both pointers keeps the destructor off the caller's surface and makes a second
    // release return null.
    surface_ = nullptr;
    data_ = nullptr;
    return surface;
}

}  // namespace platform
