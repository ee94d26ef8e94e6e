/*
 * Combines, shrinks and bounds rectangles by working on their edges and turning the result back
 * into an origin and a size.
 */
#include "platform/graphics/Geometry.h"

namespace platform {

bool Rect::intersects(const Rect& o) const {
    // Strict comparisons: (0,0,10,10) and (10,0,10,10) only share an edge, so they don't
    // intersect.
    return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() &&
           o.minY() < maxY();
}

Rect Rect::intersection(const Rect& o) const {
    if (!intersects(o)) return {};
    double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& o) const {
    // An empty rectangle adds nothing, wherever its origin lies.
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::inset(const EdgeInsets& i) const {
    // Not clamped: a width of 10 inset by 6 on both sides becomes -2, which isEmpty reports as
    // empty.
    return {origin.x + i.left, origin.y + i.top, size.width - i.left - i.right, size.height - i.top - i.bottom};
}

Rect Rect::bounding(const Point (&corners)[4]) {
    // Starting from a corner, not from zero, keeps the origin out of the result.
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform
