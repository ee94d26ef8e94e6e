/*
 * Judges a stroke by its distance from where the first finger landed and the time since then.
 * touchesBegan records both, touchesMoved decides once the stroke is long enough or too slow, and
 * touchesEnded fails one still undecided when the last finger lifts.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform {
namespace {
constexpr double kMinimumStroke = 30;  // points along the direction
constexpr double kMaximumTime = 0.5;   // seconds for the stroke
}  // namespace

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (touches().size() == 1) {
        start_ = locationInView(nullptr);
        startTime_ = now();
    }
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (now() - startTime_ > kMaximumTime) {
        setState(GestureState::Failed);
        return;
    }
    // A wrong number of fingers makes the stroke wait rather than fail, though the time limit
    // above still runs.
    if (touches().size() != numberOfTouchesRequired) return;
    Point d = locationInView(nullptr) - start_;
    double along = 0, across = 0;
    unsigned stroke = 0;
    if (std::abs(d.x) >= std::abs(d.y)) {
        stroke = d.x > 0 ? SwipeDirectionRight : SwipeDirectionLeft;
        along = std::abs(d.x);
        across = std::abs(d.y);
    } else {
        stroke = d.y > 0 ? SwipeDirectionDown : SwipeDirectionUp;
        along = std::abs(d.y);
        across = std::abs(d.x);
    }
    if (along < kMinimumStroke) return;
    // A move of (40, 10) passes as a right stroke, since 10 < 20; (40, 25) fails.
    if ((direction & stroke) && across < along / 2)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (touches().size() <= 1 && state() == GestureState::Possible) setState(GestureState::Failed);
}

}  // namespace platform
