/*
 * Turns touches into gesture states: a timer started on touch-down leads to Began, while moving
 * too far or lifting early leads to Failed. Once begun, moves report Changed and the lift reports
 * Ended.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace platform {

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (state() != GestureState::Possible) return;
    start_ = locationInView(nullptr);
    // Cancelled before the count is checked, so an extra finger that makes the count wrong also
    // stops a timer already running.
    cancelTimer();
    if (touches().size() != numberOfTouchesRequired) return;
    startTimer(minimumPressDuration, [](GestureRecognizer& self) {
        if (self.state() == GestureState::Possible && !self.touches().empty())
            static_cast<LongPressGestureRecognizer&>(self).setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == GestureState::Possible) {
        // Straight-line distance from the start: with the default 10, a move of (6, 8) still
        // passes.
        Point d = locationInView(nullptr) - start_;
        if (std::hypot(d.x, d.y) > allowableMovement) {
            cancelTimer();
            setState(GestureState::Failed);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    cancelTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

}  // namespace platform
