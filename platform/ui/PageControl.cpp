/*
 * Draws a centred row of dots and turns a tap into a step of one page. Drawing and the tap test
 * both take their positions from dotRect(), so they agree on where a dot is. Both page setters
 * keep the current page in range, and only a tap sends value-changed.
 */
#include "platform/ui/PageControl.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

PageControl::PageControl() : PageControl(Rect{}) {}
PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Clamps the current page again, as the count may have shrunk: index 4 of 5 pages becomes 2
    // when 3 are left.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) {
    // The inner max keeps the upper bound at 0 when there are no pages; std::clamp needs low <=
    // high.
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
    dotColor_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
    currentColor_ = color;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    return {pages > 0 ? pages * kDotSize + (pages - 1) * kDotSpacing : 0, 37};
}

Rect PageControl::dotRect(int page) const {
    Rect b = bounds();
    double width = sizeForNumberOfPages(pages_).width;
    // Three dots are 3 * 7 + 2 * 9 = 39 wide, so in a view 100 wide they start at 30.5, 46.5 and
    // 62.5.
    double x = b.midX() - width / 2 + page * (kDotSize + kDotSpacing);
    return {x, b.midY() - kDotSize / 2, kDotSize, kDotSize};
}

void PageControl::touchesEnded(const TouchSet& touches, const Event& event) {
    bool wasTracking = isTracking();
    // Keeps the control alive through the base call and the action handlers, which may drop the
    // last reference to it.
    auto self = sharedFromThis<PageControl>();
    Point p = touches.front()->locationInView(this);
    Control::touchesEnded(touches, event);
    if (!wasTracking || !isTouchInside() || pages_ < 2) return;
    int next = current_ + (p.x < dotRect(current_).midX() ? -1 : 1);
    if (next < 0 || next >= pages_) return;
    setCurrentPage(next);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::draw(GraphicsContext& context, const Rect&) {
    if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_)) return;
    auto cr = context.cairo();
    for (int i = 0; i < pages_; ++i) {
        Rect r = dotRect(i);
        context.setColor(i == current_ ? currentColor_ : dotColor_);
        cairo_arc(cr, r.midX(), r.midY(), kDotSize / 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace platform
