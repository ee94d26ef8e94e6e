/*
 * Evaluates a cubic timing curve by finding the parameter whose x is the elapsed share and
 * returning the y there.
 */
#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
double bezier(double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
}  // namespace

double TimingCurve::value(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    // With both control points on the diagonal, x equals y throughout and no search is needed.
    if (x1_ == y1_ && x2_ == y2_) return t;
    // Bisection on x(s) = t: monotonic for control x within [0, 1].
    double lo = 0, hi = 1, s = t;
    // Forty halvings narrow s to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bezier(x1_, x2_, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(y1_, y2_, s);
}

}  // namespace platform
