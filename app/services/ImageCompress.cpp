/*
 * Shrinks an oversized picture by drawing it into a new cairo surface, and hands back the same
 * pointer, null included, when there is nothing to shrink.
 */
#include "app/services/ImageCompress.h"

#include <algorithm>
#include <cmath>

namespace tavo {

std::shared_ptr<platform::Image> ImageCompress::compressedImage(const std::shared_ptr<platform::Image>& image) {
    if (!image || image->isEmpty()) return image;
    const platform::Size size = image->size();
    if ((size.width <= kLargestSide && size.height <= kLargestSide) || size.width == 0 || size.height == 0)
        return image;
    // The smaller ratio wins so that both sides fit: 400 × 300 gives min(0.5, 0.667) = 0.5, hence
    // 200 × 150.
    const double factor = std::min(kLargestSide / size.width, kLargestSide / size.height);
    const int width = std::max(1, static_cast<int>(std::lround(size.width * factor)));
    // A very flat picture would round to nothing: 1000 × 1 gives a height of 0.2, which is raised
    // to 1.
    const int height = std::max(1, static_cast<int>(std::lround(size.height * factor)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    image->draw(cr, platform::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)});
    cairo_destroy(cr);
    auto reduced = platform::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return reduced;
}

}  // namespace tavo
