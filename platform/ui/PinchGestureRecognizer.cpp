/*
 * Compares the distance between the first two touches with a starting distance to get a scale and
 * its rate of change. The start is taken when the second finger lands. Moves update scale and
 * velocity before they change the state, so a handler told of Began already reads current values.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace platform {
namespace {
constexpr double kStartChange = 5;  // points of spread change before a pinch counts
}  // namespace

double PinchGestureRecognizer::spread() const {
    if (touches().size() < 2) return 0;
    Point d = touches()[1]->windowLocation() - touches()[0]->windowLocation();
    return std::hypot(d.x, d.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    // Shifts the starting distance so that later moves continue from the given scale: at 200
    // points apart, setScale(1) makes 200 the start, and 220 then gives 1.1.
    if (scale > 0 && spread() > 0) startSpread_ = spread() / scale;
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (touches().size() == 2 && state() == GestureState::Possible) {
        startSpread_ = spread();
        scale_ = 1;
        lastTime_ = now();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    // Without two fingers and a starting distance there is nothing to divide by.
    if (touches().size() < 2 || startSpread_ <= 0) return;
    double d = spread();
    double scale = d / startSpread_;
    double t = now();
    // The change since the last move per second; two moves at the same time give 0 rather than a
    // division by zero.
    velocity_ = t > lastTime_ ? (scale - scale_) / (t - lastTime_) : 0;
    lastTime_ = t;
    scale_ = scale;
    if (state() == GestureState::Possible) {
        if (std::abs(d - startSpread_) >= kStartChange) setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (touches().size() <= 1)
        setState(GestureState::Failed);
}

void PinchGestureRecognizer::reset() {
    startSpread_ = 0;
    scale_ = 1;
    velocity_ = 0;
}

}  // namespace platform
