/*
 * Draws the status strip with cairo and keeps its clock current. The first setShown call starts a
 * one-shot timer that redraws just after the minute turns and then schedules its successor. The
 * style and activity setters store their state and ask for a redraw, and draw reads that state. An
 * animated hide fades the alpha and sets the hidden flag only once the fade has completed.
 */
#include "platform/ui/StatusBar.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Screen.h"

namespace platform {
namespace {
constexpr const char* kCarrier = "Tavo";
}

StatusBar::StatusBar() : Window(Rect{0, 0, Screen::bounds().width(), Screen::statusBarHeight()}) {
    setWindowLevel(kWindowLevelStatusBar);
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::clear());
}

StatusBar::~StatusBar() {
    if (minute_) minute_->invalidate();
}

void StatusBar::scheduleMinute() {
    double wall = Clock::current().wallTime();
    // Seconds left in the current minute: 42.5 s into it gives 17.5. The extra 0.01 s lands the
    // redraw just after the turn, so it doesn't format the old minute. Measuring afresh for each
    // shot keeps delays from adding up.
    double untilNextMinute = 60 - std::fmod(wall, 60);
    minute_ = RunLoop::main().after(
        untilNextMinute + 0.01,
        [weak = weakFromThis<StatusBar>()] {
            if (auto self = weak.lock()) {
                self->setNeedsDisplay();
                self->scheduleMinute();
            }
        },
        this);
}

void StatusBar::setStyle(StatusBarStyle style) {
    style_ = style;
    setBackgroundColor(style == StatusBarStyle::BlackOpaque ? Color::black() : Color::clear());
    setNeedsDisplay();
}

void StatusBar::setNetworkActivityShown(bool shown) {
    if (networkActivityShown_ == shown) return;
    networkActivityShown_ = shown;
    setNeedsDisplay();
}

void StatusBar::setShown(bool shown, bool animated) {
    // Even a first call that hides starts the timer; minute_ stays set afterwards, which prevents
    // a second chain of timers.
    if (!minute_) scheduleMinute();
    if (shown) {
        if (isHidden() || !isVisible()) {
            setAlpha(animated ? 0 : 1);
            makeVisible();
        }
        if (animated)
            View::animate(0.25, [this] { setAlpha(1); });
        else
            setAlpha(1);
        return;
    }
    if (isHidden()) return;
    if (!animated) {
        setHidden(true);
        return;
    }
    View::animate(
        0.25, [this] { setAlpha(0); },
        [weak = weakFromThis<StatusBar>()](bool finished) {
            // Showing the bar during the fade raises its alpha again, and the alpha test then
            // stops this late completion from hiding it.
            if (auto self = weak.lock(); self && finished && self->alpha() < 0.01) self->setHidden(true);
        });
}

std::string StatusBar::displayedText() const { return formatDate(Date::now(), "HH:mm"); }

void StatusBar::draw(GraphicsContext& context, const Rect& rect) {
    Color ink = style_ == StatusBarStyle::Default ? Color::black() : Color::whiteColor();
    double width = bounds().width();
    // Signal: five dots, four filled.
    for (int i = 0; i < 5; ++i) {
        cairo_t* cr = context.cairo();
        // Drops any path left in the context, since cairo_arc would join it to the dot with a
        // line.
        cairo_new_path(cr);
        // Dot centres run from x = 7 to x = 33 in steps of 6.5, clear of the carrier name at 40.
        cairo_arc(cr, 7 + i * 6.5, 10, 2.6, 0, 2 * M_PI);
        context.setColor(ink);
        if (i < 4)
            cairo_fill(cr);
        else {
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    TextLayout carrier;
    carrier.setText(kCarrier);
    carrier.setFont(Font::systemFont(12));
    context.drawText(carrier, {40, (20 - carrier.size().height) / 2}, ink);
    if (networkActivityShown_) {
        // The activity wheel: eight spokes fading round, after the carrier's name.
        cairo_t* cr = context.cairo();
        const double cx = 40 + carrier.size().width + 10, cy = 10;
        cairo_set_line_width(cr, 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + 2.5 * std::cos(angle), cy + 2.5 * std::sin(angle));
            cairo_line_to(cr, cx + 5.5 * std::cos(angle), cy + 5.5 * std::sin(angle));
            // Opacity climbs from 0.25 at spoke 0 to 1 at spoke 7.
            context.setColor(ink.withAlpha(0.25 + 0.75 * i / 7.0));
            cairo_stroke(cr);
        }
    }

    TextLayout time;
    time.setText(displayedText());
    time.setFont(Font::boldSystemFont(12));
    Size timeSize = time.size();
    context.drawText(time, {(width - timeSize.width) / 2, (20 - timeSize.height) / 2}, ink);

    // Battery: an outline, its cap and a full charge.
    Rect body{width - 31, 5.5, 22, 10};
    context.strokeRect(body, ink, 1);
    // The cap is 4 points tall from y = 8.5, so it is centred on the body's middle at 10.5.
    context.fillRect({body.x() + body.width() + 0.5, 8.5, 1.5, 4}, ink);
    context.fillRect(body.insetBy(2, 2), ink);
}

}  // namespace platform
