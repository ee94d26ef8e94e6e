/*
 * Turns the positions of the touches into a drag with a translation and a velocity. Touch-downs
 * within the limit and all moves go through sample(), which stores the location in window
 * coordinates and adds it to a timed history. The getters convert to a view's coordinates only
 * when asked, and reset() clears the points and the history for the next drag.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace platform {
namespace {
constexpr double kStartDistance = 10;    // points before a drag counts
constexpr double kVelocityWindow = 0.1;  // seconds of movement the velocity looks at
}  // namespace

Point PanGestureRecognizer::translationInView(const View* view) const {
    if (!view) return current_ - start_;
    return view->convertPointFromView(current_, nullptr) - view->convertPointFromView(start_, nullptr);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    if (!view) {
        start_ = current_ - translation;
        return;
    }
    // Subtracts in the view's own coordinates and converts back, so that translationInView() for
    // the same view then returns this translation even when the view is scaled.
    Point here = view->convertPointFromView(current_, nullptr);
    start_ = view->convertPointToView(here - translation, nullptr);
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    if (samples_.size() < 2) return {};
    auto& [t0, p0] = samples_.front();
    auto& [t1, p1] = samples_.back();
    double dt = t1 - t0;
    // Two samples taken at the same time would divide by zero.
    if (dt <= 0) return {};
    Point a = view ? view->convertPointFromView(p0, nullptr) : p0;
    Point b = view ? view->convertPointFromView(p1, nullptr) : p1;
    return {(b.x - a.x) / dt, (b.y - a.y) / dt};
}

void PanGestureRecognizer::sample() {
    current_ = locationInView(nullptr);
    double t = now();
    // The oldest sample goes only once the one after it is 0.1 s old, so the history still spans
    // the whole window. With samples at 0, 0.05, 0.12 and 0.2 s, the first is dropped and the
    // velocity runs from 0.05 to 0.2.
    samples_.emplace_back(t, current_);
    while (samples_.size() > 2 && t - samples_[1].first >= kVelocityWindow) samples_.pop_front();
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (touches().size() > maximumNumberOfTouches) return;
    sample();
    // Another finger landing before the drag begins shifts the location, so the start moves along
    // and the jump does not count as distance.
    if (state() == GestureState::Possible) start_ = current_;
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    sample();
    if (state() == GestureState::Possible) {
        if (touches().size() < minimumNumberOfTouches) return;
        Point d = current_ - start_;
        if (std::hypot(d.x, d.y) >= kStartDistance) setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (touches().size() > 1) return;  // other fingers still drag
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void PanGestureRecognizer::reset() {
    samples_.clear();
    start_ = current_ = {};
}

}  // namespace platform
