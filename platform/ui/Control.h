#pragma once
// A view that turns touches into control events and sends them to its targets.
//
// State is a bit set (highlighted, disabled, selected; normal is none of them) that
// subclasses show through stateDidChange(). A touch that starts on an enabled control is
// tracked until it ends: touch-down at once, drag-inside/outside on moves, touch-up-inside
// or -outside at the end, touch-cancel when something (a scrolling ancestor's pan) takes
// the touch away. A control follows a touch only while beginTracking/continueTracking
// say so (isTracking() stays true through endTracking). "Inside" reaches kTrackingMargin points past the bounds, so a finger
// that slips a little off a small button still presses it. Subclasses (sliders) follow
// the touch through the begin/continue/end/cancel tracking hooks.
//
// Actions are closures registered per event mask; a target pointer identifies them for
// removal (interface files and screens register their own). Main thread only.

#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x00000FFF,
    ControlEventAllEditingEvents = 0x000F0000,
    ControlEventAllEvents = 0xFFFFFFFF,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
    TAVO_OBJECT(Control, View)
public:
    using Action = std::function<void(Control& sender)>;
    static constexpr double kTrackingMargin = 70;

    Control();
    explicit Control(const Rect& frame);

    // State.
    unsigned state() const;
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Target-action. `target` may be null; removeTarget(null, …) removes every action of
    // the events.
    void addTarget(const void* target, Action action, unsigned events);
    void removeTarget(const void* target, unsigned events = ControlEventAllEvents);
    bool hasActionsForControlEvents(unsigned events) const;
    // Runs the actions of every event in `events`, in the order they were added.
    void sendActionsForControlEvents(unsigned events);
    // A tap on the control's centre as the user could make it now: when the tap would reach
    // this control (enabled, in a window, shown and not covered), its touch-up-inside
    // actions run. False when such a tap would not reach it.
    bool sendTapIfReachable();

    // Tracking hooks; beginTracking/continueTracking return whether to go on tracking.
    // The default takes every touch.
    virtual bool beginTracking(const Touch& touch, const Event& event) { return true; }
    virtual bool continueTracking(const Touch& touch, const Event& event) { return true; }
    virtual void endTracking(const Touch* touch, const Event* event) {}
    virtual void cancelTracking(const Event* event) {}

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // After any change of state(); subclasses refresh their look here.
    virtual void stateDidChange() {}
    // Whether a touch at `point` (own coordinates) counts as inside while tracking.
    bool isInsideForTracking(Point point) const;

private:
    struct Target {
        const void* target;
        Action action;
        unsigned events;
    };
    std::vector<Target> targets_;  // in registration order
    ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vertical_ = ContentVerticalAlignment::Center;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;  // a touch is on it and beginTracking took it
    bool touchInside_ = false;
};

}  // namespace platform
