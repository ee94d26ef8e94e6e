/*
 * Reads and changes view frames through a few small helpers. The getters go through a copy of the
 * frame that is empty for an absent view, while the setters take a reference and so need a real
 * view. Each edge setter changes the position or the size and leaves the other as it was. The
 * screen positions come from a walk up the superviews, the class searches walk down or up the same
 * tree, and the last two functions work on a view's direct subviews.
 */
#include "app/services/ViewFrame.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace tavo {
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;

namespace {
constexpr std::string_view kScrollViewClass = platform::ScrollView::kClassName;

// Stands in an empty rectangle for null, which is what makes the getters below answer 0 without a
// check of their own.
Rect frameOf(const View* view) { return view ? view->frame() : Rect(); }

// Writes the whole frame back with its size untouched, so a move never resizes.
void moveTo(View& view, double x, double y) {
    Rect frame = view.frame();
    frame.origin = {x, y};
    view.setFrame(frame);
}

// Keeps the origin, so a view grows or shrinks at its right and bottom edges.
void resizeTo(View& view, double width, double height) {
    Rect frame = view.frame();
    frame.size = {width, height};
    view.setFrame(frame);
}

// Sum of one coordinate up the tree; with `lessScroll`, less each scroll view's content
// offset (the origin of its bounds).
double sumUp(const View* view, bool horizontal, bool lessScroll) {
    double sum = 0;
    std::shared_ptr<View> ancestor;
    // The superview comes as a shared pointer, and `ancestor` holds it while the loop uses the raw
    // one; without it the parent could go away in mid-step.
    for (const View* current = view; current; current = (ancestor = current->superview()).get()) {
        // A view at x 10 in a scroll view at x 5 that is scrolled by 30 gives 10 + 5 = 15, or 15 -
        // 30 = -15 with `lessScroll`.
        sum += horizontal ? current->frame().x() : current->frame().y();
        if (lessScroll && current->isKindOfClass(kScrollViewClass))
            sum -= horizontal ? current->bounds().x() : current->bounds().y();
    }
    return sum;
}
}  // namespace

double ViewFrame::left(const View* view) { return frameOf(view).x(); }
void ViewFrame::setLeft(View& view, double x) { moveTo(view, x, view.frame().y()); }
double ViewFrame::top(const View* view) { return frameOf(view).y(); }
void ViewFrame::setTop(View& view, double y) { moveTo(view, view.frame().x(), y); }
double ViewFrame::right(const View* view) { return frameOf(view).x() + frameOf(view).width(); }
// Moves the view and keeps its width: right 100 for a view 30 wide puts its left edge at 70. To
// change both, set the width first, since a later width change shifts the right edge again.
void ViewFrame::setRight(View& view, double right) { moveTo(view, right - view.frame().width(), view.frame().y()); }
double ViewFrame::bottom(const View* view) { return frameOf(view).y() + frameOf(view).height(); }
// The same for the vertical: the top becomes the bottom less the present height.
void ViewFrame::setBottom(View& view, double bottom) { moveTo(view, view.frame().x(), bottom - view.frame().height()); }
double ViewFrame::centerX(const View* view) { return view ? view->center().x : 0; }
// Works on the centre directly and passes the other coordinate back unchanged.
void ViewFrame::setCenterX(View& view, double x) { view.setCenter({x, view.center().y}); }
double ViewFrame::centerY(const View* view) { return view ? view->center().y : 0; }
void ViewFrame::setCenterY(View& view, double y) { view.setCenter({view.center().x, y}); }
double ViewFrame::width(const View* view) { return frameOf(view).width(); }
void ViewFrame::setWidth(View& view, double width) { resizeTo(view, width, view.frame().height()); }
double ViewFrame::height(const View* view) { return frameOf(view).height(); }
void ViewFrame::setHeight(View& view, double height) { resizeTo(view, view.frame().width(), height); }
Point ViewFrame::origin(const View* view) { return frameOf(view).origin; }
void ViewFrame::setOrigin(View& view, Point origin) { moveTo(view, origin.x, origin.y); }
Size ViewFrame::size(const View* view) { return frameOf(view).size; }
void ViewFrame::setSize(View& view, Size size) { resizeTo(view, size.width, size.height); }

double ViewFrame::ttScreenX(const View* view) { return sumUp(view, true, false); }
double ViewFrame::ttScreenY(const View* view) { return sumUp(view, false, false); }
double ViewFrame::screenViewX(const View* view) { return sumUp(view, true, true); }
double ViewFrame::screenViewY(const View* view) { return sumUp(view, false, true); }
Rect ViewFrame::screenFrame(const View* view) {
    return {screenViewX(view), screenViewY(view), width(view), height(view)};
}

namespace {
// Follows the status bar's orientation, not the view's own proportions.
bool statusBarInLandscape() { return platform::isLandscape(platform::Application::shared().statusBarOrientation()); }
}  // namespace

double ViewFrame::orientationWidth(const View* view) { return orientationWidth(view, statusBarInLandscape()); }
double ViewFrame::orientationHeight(const View* view) { return orientationHeight(view, statusBarInLandscape()); }

// A view of 320 by 480 is 480 wide here in landscape and 320 otherwise; the frame itself is not
// changed.
double ViewFrame::orientationWidth(const View* view, bool landscape) { return landscape ? height(view) : width(view); }
double ViewFrame::orientationHeight(const View* view, bool landscape) { return landscape ? width(view) : height(view); }

std::shared_ptr<View> ViewFrame::descendantOrSelfWithClass(const std::shared_ptr<View>& view,
                                                           std::string_view className) {
    if (!view) return nullptr;
    if (view->isKindOfClass(className)) return view;
    // Finishes one subview's whole branch before the next, so a deep match in the first branch
    // wins over a direct subview further on.
    for (const auto& subview : view->subviews())
        if (auto found = descendantOrSelfWithClass(subview, className)) return found;
    return nullptr;
}

std::shared_ptr<View> ViewFrame::ancestorOrSelfWithClass(const std::shared_ptr<View>& view,
                                                         std::string_view className) {
    // Starts with the view itself, so the nearest match wins; a null start skips the loop and
    // gives null.
    for (auto current = view; current; current = current->superview())
        if (current->isKindOfClass(className)) return current;
    return nullptr;
}

double ViewFrame::mainScreenWidth() { return platform::Screen::bounds().width(); }
double ViewFrame::mainScreenHeight() { return platform::Screen::bounds().height(); }

void ViewFrame::removeAllSubviews(View& view) {
    // Asks for the list anew on each pass, because every removal changes it; an iterator kept
    // across removals could be left dangling.
    while (!view.subviews().empty()) {
        auto last = view.subviews().back();  // keeps it alive while it leaves
        last->removeFromSuperview();
    }
}

void ViewFrame::setAllSubViewHighlight(View& view, bool highlighted) {
    for (const auto& subview : view.subviews()) {
        // At most one branch runs for a subview, and other kinds are passed over. The subviews of
        // a subview are not visited.
        if (auto control = std::dynamic_pointer_cast<platform::Control>(subview))
            control->setHighlighted(highlighted);
        else if (auto label = std::dynamic_pointer_cast<platform::Label>(subview))
            label->setHighlighted(highlighted);
        else if (auto image = std::dynamic_pointer_cast<platform::ImageView>(subview))
            image->setHighlighted(highlighted);
    }
}

}  // namespace tavo
