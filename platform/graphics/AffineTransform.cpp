/*
 * Builds, combines, inverts and splits 2-D affine transforms as plain values. compose() rebuilds
 * what decompose() yields, except for skew, which the parts cannot hold.
 */
#include "platform/graphics/AffineTransform.h"

#include <cmath>

namespace platform {

AffineTransform AffineTransform::rotation(double radians) {
    double s = std::sin(radians), c = std::cos(radians);
    // Snap the quarter turns, so a half turn is exactly a mirror and not 1e-16 off.
    if (std::abs(s) < 1e-12) s = 0;
    if (std::abs(c) < 1e-12) c = 0;
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverted() const {
    double det = a * d - b * c;
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

// All four corners are mapped, because after a rotation any of them can be the outermost.
Rect AffineTransform::apply(const Rect& r) const {
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                  apply(Point{r.maxX(), r.maxY()})};
    return Rect::bounding(p);
}

AffineTransform::Parts AffineTransform::decompose() const {
    Parts p;
    p.translateX = tx;
    p.translateY = ty;
    p.scaleX = std::hypot(a, b);
    double det = a * d - b * c;
    p.rotation = std::atan2(b, a);
    // Dividing the determinant by scaleX puts a mirror's sign into scaleY: scale(-2, 3) comes back
    // as a half turn with scales 2 and -3. A zero scaleX falls back to the plain length.
    p.scaleY = p.scaleX == 0 ? std::hypot(c, d) : det / p.scaleX;
    return p;
}

AffineTransform AffineTransform::compose(const Parts& p) {
    // Scale comes before rotation, and the translation is set last so that neither alters it.
    AffineTransform t = scale(p.scaleX, p.scaleY).concat(rotation(p.rotation));
    t.tx = p.translateX;
    t.ty = p.translateY;
    return t;
}

}  // namespace platform
