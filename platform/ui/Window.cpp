/*
 * Keeps the list of shown windows, swaps a window's root controller and carries touches to views
 * and gesture recognisers. A screen touch enters at sendScreenTouch, which picks the window at
 * Began and keeps to it; sendTouch holds one Touch record per id, and deliver hands each phase to
 * the recognisers, then to the view. A recogniser that succeeds calls recognizerRecognized, which
 * changes the same records that deliver reads next. The registry holds weak pointers, so it keeps
 * no window alive and its readers must lock each entry.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform {
namespace {
struct Registry {
    std::vector<std::weak_ptr<Window>> visible;  // in showing order
    std::weak_ptr<Window> key;
    std::map<int, std::weak_ptr<Window>> touchWindows;  // screen touch id → window
};
Registry& registry() {
    static Registry r;  // main thread only
    return r;
}
constexpr double kMultiTapInterval = 0.35;  // seconds between taps that count together
constexpr double kMultiTapDistance = 20;    // points
}  // namespace

Window::Window() : Window(Screen::bounds()) {}
Window::Window(const Rect& frame) : View(frame) {}
Window::~Window() = default;

void Window::makeKeyAndVisible() {
    makeVisible();
    registry().key = sharedFromThis<Window>();
}

// Showing a window again moves it to the end of the list, in front of others on its level: with A,
// B listed, A.makeVisible() gives B, A. Removing the old entry first avoids duplicates, and
// expired entries go in the same pass.
void Window::makeVisible() {
    auto self = sharedFromThis<Window>();
    auto& r = registry();
    std::erase_if(r.visible, [&](auto& w) { return w.expired() || w.lock() == self; });
    r.visible.push_back(self);
    setHidden(false);
    Layer::markChanged();
    showRoot();
}

// Hiding a window leaves it in the list, so both the flag and the list are checked.
bool Window::isVisible() const {
    if (isHidden()) return false;
    for (auto& w : registry().visible)
        if (w.lock().get() == this) return true;
    return false;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    // The move leaves root_ null, so code run by the old controller's callbacks finds no root
    // until the new one is in place.
    auto old = std::move(root_);
    if (old) {
        bool shown = old->isOnScreen();
        // The old view is removed between begin and end, so the controller hears the start while
        // its view is still in the window.
        if (shown) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (shown) old->endAppearanceTransition();
    }
    root_ = std::move(controller);
    if (!root_) return;
    auto view = root_->view();
    // Keeps the first sizing out of any animation the caller is running.
    View::performWithoutAnimation([&] { view->setFrame(bounds()); });
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    insertSubview(view, 0);
    if (isVisible()) showRoot();
}

// Reached from makeVisible and from a root change, so a root already on screen must not hear a
// second appearance.
void Window::showRoot() {
    if (!root_ || root_->isOnScreen() || root_->presentedViewController()) return;
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
}

std::shared_ptr<ViewController> Window::visibleViewController() const {
    return root_ ? root_->visibleViewController() : nullptr;
}

// Starts at the innermost visible controller and climbs through its parents, stopping at the first
// that takes it.
bool Window::handleBack() {
    for (auto c = visibleViewController(); c; c = c->parentViewController())
        if (c->handleBack()) return true;
    return false;
}

bool Window::isKeyWindow() const { return registry().key.lock().get() == this; }
std::shared_ptr<Window> Window::keyWindow() { return registry().key.lock(); }

std::vector<std::shared_ptr<Window>> Window::visibleWindows() {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : registry().visible)
        if (auto s = w.lock(); s && !s->isHidden()) out.push_back(s);
    // The stable sort keeps showing order within a level: A (0), S (1000), B (0) becomes A, B, S.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->level_ < b->level_; });
    return out;
}

void Window::sendScreenTouch(int id, TouchPhase phase, Point point) {
    auto& r = registry();
    std::shared_ptr<Window> target;
    if (phase == TouchPhase::Began) {
        auto windows = visibleWindows();
        // Walks from front to back and stops at the first window whose hit test finds a view.
        for (auto it = windows.rbegin(); it != windows.rend() && !target; ++it)
            if ((*it)->hitTest((*it)->convertFromSuperview(point), nullptr)) target = *it;
        if (!target) target = keyWindow();
        // Stored even when no window was found; later phases then lock to null and are dropped.
        r.touchWindows[id] = target;
    } else if (auto it = r.touchWindows.find(id); it != r.touchWindows.end()) {
        target = it->second.lock();
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) r.touchWindows.erase(id);
    if (target) target->sendTouch(id, phase, target->convertFromSuperview(point));
}

// Two tests per tracked touch. A different target is refused while an exclusive view tracks; an
// exclusive target is refused while any touch with a live view exists, which also stops a second
// finger on the same exclusive view.
bool Window::exclusiveBlocks(const std::shared_ptr<View>& target) const {
    for (auto& [id, touch] : touches_) {
        auto v = touch->view();
        if (!v) continue;
        if (v->isExclusiveTouch() && v != target) return true;
        if (target && target->isExclusiveTouch()) return true;
    }
    return false;
}

void Window::sendTouch(int id, TouchPhase phase, Point point) {
    auto self = sharedFromThis<Window>();  // a touch may close this window
    double now = Clock::current().monotonic();
    std::shared_ptr<Touch> touch;
    if (phase == TouchPhase::Began) {
        if (touches_.contains(id)) return;
        auto view = hitTest(point, nullptr);
        if (!view || exclusiveBlocks(view)) return;
        touch = make<Touch>();
        touch->view_ = view;
        touch->window_ = self;
        touch->location_ = touch->previousLocation_ = point;
        // The gap runs from the last lift to this press. After a lift at 1.0 s, a press within 20
        // points at 1.3 s counts as tap 2, while one at 1.4 s starts again at 1. The initial -1
        // means no touch has ended yet.
        bool again = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                     std::hypot(point.x - lastTapPoint_.x, point.y - lastTapPoint_.y) <= kMultiTapDistance;
        touch->tapCount_ = again ? lastTapCount_ + 1 : 1;
        for (auto v = view; v; v = v->superview())
            for (auto& rec : v->gestureRecognizers()) {
                if (!rec->isEnabled() || !rec->isActive()) continue;
                auto d = rec->delegate();
                // Asked at Began only; a recogniser left out here gets no later phase of this
                // touch.
                if (d && !d->shouldReceiveTouch(*rec, *touch)) continue;
                touch->recognizers_.push_back(rec);
            }
        // A view without multiple touch sees only its first finger; its recognisers see all.
        if (!view->isMultipleTouchEnabled())
            for (auto& [other, active] : touches_)
                if (active->view() == view && active->deliveredToView_) touch->deliveredToView_ = false;
        // Stored after the first-finger check, so the touch isn't compared with itself, and before
        // deliver, so the event and recognizerRecognized can find it.
        touches_[id] = touch;
    } else {
        auto it = touches_.find(id);
        if (it == touches_.end()) return;
        touch = it->second;
        touch->previousLocation_ = touch->location_;
        touch->location_ = point;
    }
    touch->phase_ = phase;
    touch->timestamp_ = now;
    deliver(phase, touch);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Erased after delivery, so the final event still lists this touch; the local pointer
        // keeps the record for the steps below.
        touches_.erase(id);
        if (phase == TouchPhase::Ended) {
            lastTapTime_ = now;
            lastTapPoint_ = point;
            lastTapCount_ = touch->tapCount_;
        }
        for (auto& rec : touch->recognizers_) rec->resetIfFinished();
    }
}

void Window::deliver(TouchPhase phase, const std::shared_ptr<Touch>& touch) {
    Event event{touch->timestamp_, {}};
    for (auto& [id, t] : touches_) event.allTouches.push_back(t);
    auto recognizers = touch->recognizers_;
    for (auto& rec : recognizers) {
        // After Began, a recogniser hears a phase only while its own touches still include this
        // one.
        bool following = phase == TouchPhase::Began ||
                         std::any_of(rec->touches().begin(), rec->touches().end(), [&](auto& t) { return t == touch; });
        if (rec->isEnabled() && following) rec->handle(phase, touch, event);
    }
    // Read after the recogniser loop: if one of them just cancelled the touch for the view, the
    // view doesn't get this phase as well.
    if (!touch->deliveredToView_) return;
    auto view = touch->view();
    if (!view) return;
    TouchSet set{touch};
    switch (phase) {
        case TouchPhase::Began: view->touchesBegan(set, event); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: view->touchesMoved(set, event); break;
        case TouchPhase::Ended: view->touchesEnded(set, event); break;
        case TouchPhase::Cancelled: view->touchesCancelled(set, event); break;
    }
}

void Window::recognizerRecognized(GestureRecognizer& recognizer) {
    for (auto& [id, touch] : touches_) {
        auto& recs = touch->recognizers_;
        bool mine = std::any_of(recs.begin(), recs.end(), [&](auto& r) { return r.get() == &recognizer; });
        if (!mine) continue;
        if (recognizer.cancelsTouchesInView() && touch->deliveredToView_) {
            // Cleared before the view is told, so the cancel is sent once and deliver passes it no
            // further phases.
            touch->deliveredToView_ = false;
            if (auto view = touch->view()) {
                Event event{touch->timestamp_, {touch}};
                view->touchesCancelled({touch}, event);
            }
        }
        for (auto& other : recs) {
            // Those past Possible are left alone; the rest fail unless either delegate allows both
            // to run together.
            if (other.get() == &recognizer || other->state() != GestureState::Possible) continue;
            auto d1 = recognizer.delegate();
            auto d2 = other->delegate();
            bool together = (d1 && d1->shouldRecognizeSimultaneously(recognizer, *other)) ||
                            (d2 && d2->shouldRecognizeSimultaneously(*other, recognizer));
            if (!together) other->fail();
        }
    }
}

}  // namespace platform
