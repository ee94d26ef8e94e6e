/*
 * Keeps the list of touches a recogniser follows and moves its state as they begin, move and end.
 * The window feeds each phase to handle(), which calls the subclass hooks; they report back
 * through setState(), which asks the delegate, tells the window and runs the actions. Once the
 * state is final the hooks are no longer called, until the touches are gone and resetIfFinished()
 * returns the recogniser to Possible.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

double GestureRecognizer::now() { return Clock::current().monotonic(); }

void GestureRecognizer::startTimer(double seconds, std::function<void(GestureRecognizer&)> fire) {
    cancelTimer();
    // Held weakly, so a pending call does not keep the recogniser alive.
    std::weak_ptr<GestureRecognizer> weak = sharedFromThis<GestureRecognizer>();
    timer_ = RunLoop::main().after(seconds, [weak, fire = std::move(fire)] {
        if (auto self = weak.lock()) fire(*self);
    });
}

void GestureRecognizer::cancelTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) return;
    // Only a gesture under way reports Cancelled; one still in Possible just drops its touches.
    if (state_ == GestureState::Began || state_ == GestureState::Changed) setState(GestureState::Cancelled);
    // The window hands a disabled recogniser no more phases of its touches: it lets them go,
    // so that it starts afresh when enabled again and a touch and it do not keep each other.
    touches_.clear();
    resetIfFinished();
}

Point GestureRecognizer::locationInView(const View* view) const {
    Point window = lastLocation_;
    // The mean of the touches: (10, 20) and (30, 40) give (20, 30). With none left, the last
    // recorded location stands in.
    if (!touches_.empty()) {
        window = {};
        for (auto& t : touches_) window = window + t->windowLocation();
        window = {window.x / double(touches_.size()), window.y / double(touches_.size())};
    }
    if (!view) return window;
    return view->convertPointFromView(window, nullptr);
}

void GestureRecognizer::handle(TouchPhase phase, const std::shared_ptr<Touch>& touch, const Event& event) {
    TouchSet set{touch};
    lastLocation_ = touch->windowLocation();
    if (!isActive()) {
        // A recogniser that is done only keeps count of the touches until they end.
        if (phase == TouchPhase::Began) touches_.push_back(touch);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) std::erase(touches_, touch);
        return;
    }
    switch (phase) {
        case TouchPhase::Began:
            touches_.push_back(touch);
            touchesBegan(set, event);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: touchesMoved(set, event); break;
        case TouchPhase::Ended:
            // The hook runs before the touch is erased, so it still counts in locationInView(). A
            // setState() from the hook thus finds touches_ filled and leaves the reset for later.
            touchesEnded(set, event);
            std::erase(touches_, touch);
            break;
        case TouchPhase::Cancelled:
            touchesCancelled(set, event);
            std::erase(touches_, touch);
            break;
    }
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        setState(GestureState::Failed);
}

void GestureRecognizer::setState(GestureState state) {
    const GestureState previous = state_;
    // The delegate is asked only as recognition starts, not on Changed or on an Ended that follows
    // Began. A refusal becomes Failed, which runs no action.
    if (state == GestureState::Began || (state == GestureState::Ended && previous == GestureState::Possible)) {
        auto d = delegate_.lock();
        if (d && !d->gestureRecognizerShouldBegin(*this)) state = GestureState::Failed;
    }
    state_ = state;
    auto self = sharedFromThis<GestureRecognizer>();  // an action may remove it from its view
    bool recognized =
        state == GestureState::Began || (state == GestureState::Ended && previous == GestureState::Possible);
    if (recognized)
        if (auto v = view())
            if (auto w = v->window()) w->recognizerRecognized(*this);
    if (state != GestureState::Possible && state != GestureState::Failed) {
        // A copy, since an action may add another target during the loop.
        auto actions = actions_;
        for (auto& action : actions) action(*this);
    }
    // With no touch left, as when a timer sets the state, no later phase would bring the reset.
    if (touches_.empty()) resetIfFinished();
}

void GestureRecognizer::fail() {
    if (state_ == GestureState::Possible) setState(GestureState::Failed);
}

void GestureRecognizer::resetIfFinished() {
    if (!touches_.empty() || isActive()) return;
    state_ = GestureState::Possible;
    cancelTimer();
    reset();
}

}  // namespace platform
