/*
 * Turns touches into control events and keeps the highlighted, enabled and selected flags that
 * subclasses draw from. A touch that begins is tracked until it ends, is cancelled or
 * continueTracking() refuses it; the later touch handlers do nothing without tracking_. Each
 * handler updates the flags first and sends the actions last, so an action sees the control in its
 * new state. Changes of a flag reach subclasses through stateDidChange().
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Window.h"

namespace platform {

Control::Control() : Control(Rect{}) {}
Control::Control(const Rect& frame) : View(frame) {}

// Flags combine, so a pressed control that is also selected reports both bits.
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Cleared directly rather than through setHighlighted(), so that stateDidChange() runs once,
    // with both flags already changed.
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    horizontal_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vertical_ = a;
    setNeedsLayout();
}

// The target serves only as a key for removeTarget() and is never followed. Adding the same one
// twice makes two entries, and both are called.
void Control::addTarget(const void* target, Action action, unsigned events) {
    targets_.push_back({target, std::move(action), events});
}

// A null target matches every entry. Only the given event bits are cleared: an entry for touch
// down and touch up inside stays for the latter when touch down is removed.
void Control::removeTarget(const void* target, unsigned events) {
    for (auto& t : targets_)
        if (!target || t.target == target) t.events &= ~events;
    std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

bool Control::hasActionsForControlEvents(unsigned events) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) { return (t.events & events) != 0; });
}

// An entry is called once even if several of its bits match. Because the loop runs over a copy, a
// target removed by an earlier action is still called this time, and one added waits for the next
// event.
void Control::sendActionsForControlEvents(unsigned events) {
    auto self = sharedFromThis<Control>();  // an action may remove this control
    auto targets = targets_;                // an action may add or remove targets
    for (auto& t : targets)
        if (t.events & events) t.action(*this);
}

// Sends the tap only if a touch at the centre would land on this control or a view inside it, so
// one that is covered there returns false. No touch down, highlight or tracking takes place.
bool Control::sendTapIfReachable() {
    auto window = this->window();
    if (!enabled_ || !window) return false;
    const Point centre = convertPointToView({bounds().width() / 2, bounds().height() / 2}, window.get());
    auto hit = window->hitTest(centre, nullptr);
    if (!hit || (hit.get() != this && !hit->isDescendantOf(this))) return false;
    sendActionsForControlEvents(ControlEventTouchUpInside);
    return true;
}

// The negative inset grows the bounds, so a finger may slip a little outside without losing the
// press.
bool Control::isInsideForTracking(Point p) const {
    return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(p);
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    // While one touch is tracked, further ones are ignored.
    if (!enabled_ || tracking_) return;
    auto self = sharedFromThis<Control>();
    const Touch& touch = *touches.front();
    touchInside_ = true;
    // If the subclass refuses, touch down is still sent, but moves and the end are then ignored.
    tracking_ = beginTracking(touch, event);
    setHighlighted(tracking_);
    unsigned events = ControlEventTouchDown;
    if (touch.tapCount() > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!tracking_) return;
    auto self = sharedFromThis<Control>();
    const Touch& touch = *touches.front();
    bool inside = isInsideForTracking(touch.locationInView(this));
    bool wasInside = touchInside_;
    touchInside_ = inside;
    // When tracking stops here, this move's events still go out, but no touch up will follow.
    tracking_ = continueTracking(touch, event);
    setHighlighted(tracking_ && inside);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds to the drag event: on leaving, drag outside and drag exit go out in
    // one call.
    if (inside != wasInside) events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!tracking_) return;
    auto self = sharedFromThis<Control>();
    const Touch& touch = *touches.front();
    touchInside_ = isInsideForTracking(touch.locationInView(this));
    endTracking(&touch, &event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event& event) {
    if (!tracking_) return;
    auto self = sharedFromThis<Control>();
    cancelTracking(&event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    // No touch up is sent, so actions waiting for one do not run.
    sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace platform
