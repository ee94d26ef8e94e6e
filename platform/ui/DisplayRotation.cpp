#include "platform/ui/DisplayRotation.h"

#include <cairo.h>

#include <cmath>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
constexpr double kTolerance = 1e-6;  // a turn animated to π/2 in floats is still a quarter turn

// Where the turned picture's pixels come from: display (u, v) is screen toScreen(u, v);
// for cairo, the map from screen pixels to display pixels.
cairo_matrix_t screenToDisplay(int turns, double screenWidth, double screenHeight) {
    if (turns > 0) return {0, -1, 1, 0, 0, screenWidth};  // (x, y) -> (y, W - x)
    return {0, 1, -1, 0, screenHeight, 0};                // (x, y) -> (H - y, x)
}
}  // namespace

int DisplayRotation::quarterTurns(const AffineTransform& t) {
    if (std::abs(t.a) > kTolerance || std::abs(t.d) > kTolerance) return 0;
    if (std::abs(t.b - 1) <= kTolerance && std::abs(t.c + 1) <= kTolerance) return 1;
    if (std::abs(t.b + 1) <= kTolerance && std::abs(t.c - 1) <= kTolerance) return -1;
    return 0;
}

int DisplayRotation::current() {
    auto window = Window::keyWindow();
    if (!window || !window->isVisible()) return 0;
    auto screen = window->visibleViewController();
    if (!screen || !screen->isViewLoaded()) return 0;
    const auto& view = screen->view();
    if (view->window() != window) return 0;
    return quarterTurns(view->transform());
}

Size DisplayRotation::displaySize(Size screen, int turns) {
    return turns == 0 ? screen : Size{screen.height, screen.width};
}

Point DisplayRotation::toScreen(Point p, Size screen, int turns) {
    if (turns > 0) return {screen.width - p.y, p.x};
    if (turns < 0) return {p.y, screen.height - p.x};
    return p;
}

std::shared_ptr<Image> DisplayRotation::turned(const std::shared_ptr<Image>& frame, int turns) {
    if (turns == 0 || !frame || frame->isEmpty()) return frame;
    cairo_surface_t* source = frame->surface();
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, h, w);
    cairo_t* cr = cairo_create(out);
    cairo_matrix_t m = screenToDisplay(turns, w, h);
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = Image::fromSurface(out, frame->scale());
    cairo_surface_destroy(out);
    return image;
}

}  // namespace platform
