/*
 * Counts completed taps, with a timer running between them, and ends once enough have been made
 * with the right number of fingers.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr double kAllowedMovement = 10;  // points
constexpr double kNextTapWithin = 0.35;  // seconds
}  // namespace

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    cancelTimer();
    if (this->touches().size() == 1) start_ = touches.front()->windowLocation();
    mostTouches_ = std::max(mostTouches_, this->touches().size());
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    Point p = touches.front()->windowLocation();
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowedMovement) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (this->touches().size() > 1) return;  // wait for the last finger
    // Compares the peak count, not the fingers still down, because fingers may land and lift one
    // after another.
    if (int(mostTouches_) != numberOfTouchesRequired) {
        setState(GestureState::Failed);
        return;
    }
    // Each tap of a series must reach the finger count afresh.
    mostTouches_ = 0;
    if (++taps_ >= numberOfTapsRequired) {
        setState(GestureState::Ended);
        return;
    }
    // The next touch-down cancels this timer.
    startTimer(kNextTapWithin, [](GestureRecognizer& self) { self.fail(); });
}

void TapGestureRecognizer::reset() {
    taps_ = 0;
    mostTouches_ = 0;
}

}  // namespace platform
