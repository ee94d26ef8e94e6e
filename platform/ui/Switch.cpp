/*
 * Flips a stored state on a completed tap and draws the track and knob for it with cairo.
 * touchesEnded calls setOn, which asks for a redraw and can attach a 0.2-second transition to the
 * layer, and then sends value-changed. The size is fixed, so draw works from kSize rather than the
 * bounds.
 */
#include "platform/ui/Switch.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

Switch::Switch() : Switch(Rect{{}, kSize}) {}
// Only the frame's origin is used; its size gives way to kSize.
Switch::Switch(const Rect& frame) : Control(Rect{frame.origin, kSize}) {}

void Switch::setOn(bool on, bool animated) {
    on_ = on;
    setNeedsDisplay();
    if (animated) {
        auto fade = make<Transition>();
        fade->duration = 0.2;
        layer()->addAnimation(fade, "switch");
    }
}

void Switch::setOnTintColor(const Color& color) {
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base class handles the end of the touch. The strong reference below keeps
    // the switch alive if a handler drops it.
    bool wasTracking = isTracking();
    auto self = sharedFromThis<Switch>();
    Point p = touches.front()->locationInView(this);
    if (wasTracking && isInsideForTracking(p)) {
        setOn(!on_, true);
        sendActionsForControlEvents(ControlEventValueChanged);
    }
    Control::touchesEnded(touches, event);
}

void Switch::draw(GraphicsContext& context, const Rect&) {
    auto cr = context.cairo();
    Rect track{0.5, 0.5, kSize.width - 1, kSize.height - 1};
    double r = track.height() / 2;
    context.addRoundedRect(track, r);
    context.setColor(on_ ? onTint_ : Color::whiteColor());
    cairo_fill_preserve(cr);
    context.setColor(on_ ? onTint_ : Color::white(0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    double knobX = on_ ? track.maxX() - r : track.minX() + r;
    // A pressed knob leans one point towards the side it would move to.
    if (isHighlighted()) knobX += on_ ? -1 : 1;
    // A soft shadow under the knob.
    context.setColor(Color::white(0, 0.15));
    cairo_arc(cr, knobX, track.midY() + 1.5, r - 1, 0, 2 * M_PI);
    cairo_fill(cr);
    context.setColor(Color::whiteColor());
    cairo_arc(cr, knobX, track.midY(), r - 1, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    context.setColor(Color::white(0.85));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

}  // namespace platform
