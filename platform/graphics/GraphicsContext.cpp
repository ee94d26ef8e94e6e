/*
 * Adds clips, filled and stroked rectangles and rounded outlines to a cairo context, in that
 * context's user space. Filling and stroking set the source colour and use up the current path, so
 * an outline begun earlier is drawn with them.
 */
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A clip can only narrow the one in force; restore() after a matching save() widens it again.
void GraphicsContext::clipTo(const Rect& rect) {
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr_);
}

void GraphicsContext::fillRect(const Rect& rect, const Color& color) {
    setColor(color);
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr_);
}

void GraphicsContext::strokeRect(const Rect& rect, const Color& color, double lineWidth) {
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    // The stroke lies inside the rectangle, as a layer border does.
    Rect r = rect.insetBy(lineWidth / 2, lineWidth / 2);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_stroke(cr_);
}

void GraphicsContext::addRoundedRect(const Rect& rect, double radius) {
    // Half the shorter side is the limit: radius 15 in a 40 × 20 rectangle becomes 10.
    double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (r <= 0) {
        cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    // Without this, cairo would draw a line from any current point to the first arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, rect.maxX() - r, rect.minY() + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, rect.maxX() - r, rect.maxY() - r, r, 0, M_PI / 2);
    cairo_arc(cr_, rect.minX() + r, rect.maxY() - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, rect.minX() + r, rect.minY() + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

}  // namespace platform
