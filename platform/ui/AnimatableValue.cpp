/*
 * Blends two values of one kind: numbers, points and rects field by field, colours through their
 * own mix, and transforms through their decomposed parts.
 */
#include "platform/ui/AnimatableValue.h"

namespace platform {
namespace {
// Does not clamp t, so a curve that overshoots carries through: from 10 to 20 at t = 1.1 gives 21.
double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, double t) {
    // Past this check both variants hold the same type, which the std::get calls on `to` rely on.
    if (from.index() != to.index()) return t < 1 ? from : to;
    if (auto* a = std::get_if<double>(&from)) return lerp(*a, std::get<double>(to), t);
    if (auto* a = std::get_if<Point>(&from)) {
        auto& b = std::get<Point>(to);
        return Point{lerp(a->x, b.x, t), lerp(a->y, b.y, t)};
    }
    if (auto* a = std::get_if<Rect>(&from)) {
        auto& b = std::get<Rect>(to);
        return Rect{lerp(a->x(), b.x(), t), lerp(a->y(), b.y(), t), lerp(a->width(), b.width(), t),
                    lerp(a->height(), b.height(), t)};
    }
    if (auto* a = std::get_if<Color>(&from)) return a->mix(std::get<Color>(to), t);
    // AffineTransform is the only kind left here, so no test is needed.
    auto pa = std::get<AffineTransform>(from).decompose();
    auto pb = std::get<AffineTransform>(to).decompose();
    AffineTransform::Parts p{lerp(pa.translateX, pb.translateX, t), lerp(pa.translateY, pb.translateY, t),
                             lerp(pa.rotation, pb.rotation, t), lerp(pa.scaleX, pb.scaleX, t),
                             lerp(pa.scaleY, pb.scaleY, t)};
    return AffineTransform::compose(p);
}

}  // namespace platform
