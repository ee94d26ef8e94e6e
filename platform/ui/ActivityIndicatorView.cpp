/*
 * Draws a ring of fading spokes and leaves the turning to a layer animation, so the spin itself
 * never asks for a redraw. startAnimating shows the view, adds the turn and watches for layer
 * animations being removed; stopAnimating undoes this. animating_ makes a repeated start or stop
 * do nothing.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"

namespace platform {
namespace {
constexpr int kSpokes = 12;
constexpr const char* kSpinKey = "spin";
}  // namespace

ActivityIndicatorView::ActivityIndicatorView() : ActivityIndicatorView(ActivityIndicatorViewStyle::White) {}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : View(Rect{0, 0, 20, 20}) {
    setUserInteractionEnabled(false);
    setActivityIndicatorViewStyle(style);
    setHidden(true);
}

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    color_ = style == ActivityIndicatorViewStyle::Gray ? Color::white(0.5) : Color::whiteColor();
    // The centre is put back after the resize so that the view grows about its middle: from 20 to
    // 37 the origin moves 8.5 up and left.
    Point c = center();
    double side = style == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    setBounds({0, 0, side, side});
    setCenter(c);
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // A spinning view stays shown; stopAnimating applies the setting later.
    if (!animating_) setHidden(hides);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    double side = style_ == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    return {side, side};
}

void ActivityIndicatorView::spin() {
    auto turn = make<BasicAnimation>("transform.rotation.z");
    // A full turn at even speed ends where it began, so the repeats join without a jump.
    turn->from = 0.0;
    turn->to = 2 * M_PI;
    turn->duration = 1;
    turn->curve = TimingCurve::linear();
    turn->repeatCount = Animation::kForever;
    layer()->addAnimation(turn, kSpinKey);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    spin();
    std::weak_ptr<ActivityIndicatorView> weak = sharedFromThis<ActivityIndicatorView>();
    // Removed layer animations take the spin with them while animating_ stays true, so the
    // observer adds it again.
    restart_ = NotificationCenter::defaultCenter().addObserver(this, kLayerAnimationsRemovedNotification, nullptr,
                                                               [weak](const Notification&) {
                                                                   if (auto self = weak.lock()) self->spin();
                                                               });
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    // The observer is dropped before the animation, so a notification cannot bring the spin back.
    restart_ = {};
    layer()->removeAnimation(kSpinKey);
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::draw(GraphicsContext& context, const Rect&) {
    auto cr = context.cairo();
    Rect b = bounds();
    double radius = std::min(b.width(), b.height()) / 2;
    // A side of 20 gives radius 10 and strokes 2 wide; below radius 7.5 the minimum of 1.5 holds.
    double width = std::max(1.5, radius / 5);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < kSpokes; ++i) {
        // Spoke 0 points up and the next ones follow clockwise, as y grows downwards; their
        // opacity rises from 0.25 to 1 at the last spoke.
        double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        double fade = 0.25 + 0.75 * double(i) / (kSpokes - 1);
        context.setColor(color_.withAlpha(color_.alpha * fade));
        cairo_move_to(cr, b.midX() + std::cos(angle) * radius * 0.45, b.midY() + std::sin(angle) * radius * 0.45);
        // Ends half a stroke short, because the round cap adds that much and brings the tip to the
        // radius.
        cairo_line_to(cr, b.midX() + std::cos(angle) * (radius - width / 2),
                      b.midY() + std::sin(angle) * (radius - width / 2));
        cairo_stroke(cr);
    }
}

}  // namespace platform
