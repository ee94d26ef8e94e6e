#pragma once
// Frame geometry of a view in points, and searches up and down its tree. Every reader
// gives 0 (or nothing) for an absent view. Main thread.

#include <memory>
#include <string_view>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace tavo {

class ViewFrame {
public:
    using View = platform::View;

    static double left(const View* view);
    // Kept for callers to come; nothing in the app calls it yet.
    static void setLeft(View& view, double x);
    static double top(const View* view);
    // Kept for callers to come; nothing in the app calls it yet.
    static void setTop(View& view, double y);
    static double right(const View* view);
    // Kept for callers to come; nothing in the app calls it yet.
    static void setRight(View& view, double right);
    static double bottom(const View* view);
    // Kept for callers to come; nothing in the app calls these yet.
    static void setBottom(View& view, double bottom);
    static double centerX(const View* view);
    static void setCenterX(View& view, double x);
    static double centerY(const View* view);
    static void setCenterY(View& view, double y);

    static double width(const View* view);
    // Kept for callers to come; nothing in the app calls it yet.
    static void setWidth(View& view, double width);
    static double height(const View* view);
    static void setHeight(View& view, double height);
    static platform::Point origin(const View* view);
    // Kept for callers to come; nothing in the app calls it yet.
    static void setOrigin(View& view, platform::Point origin);
    static platform::Size size(const View* view);
    static void setSize(View& view, platform::Size size);

    // Sums of left (top) of the view and every ancestor.
    // Kept for callers to come; nothing in the app calls these yet.
    static double ttScreenX(const View* view);
    static double ttScreenY(const View* view);
    // The same, less the scroll offset of every scroll view on the way, itself included.
    static double screenViewX(const View* view);
    static double screenViewY(const View* view);
    // Kept for callers to come; nothing in the app calls it yet.
    static platform::Rect screenFrame(const View* view);
    // Width and height, swapped while the status bar is in a landscape orientation (or,
    // given, while `landscape`).
    static double orientationWidth(const View* view);
    static double orientationHeight(const View* view);
    static double orientationWidth(const View* view, bool landscape);
    static double orientationHeight(const View* view, bool landscape);

    // The view itself when it is of the class (or a subclass), else the first match of a
    // depth-first search of its subviews in order.
    static std::shared_ptr<View> descendantOrSelfWithClass(const std::shared_ptr<View>& view,
                                                           std::string_view className);
    // Kept for callers to come; nothing in the app calls it yet.
    static std::shared_ptr<View> ancestorOrSelfWithClass(const std::shared_ptr<View>& view, std::string_view className);

    // Kept for callers to come; nothing in the app calls these yet.
    static double mainScreenWidth();
    static double mainScreenHeight();
    static void removeAllSubviews(View& view);
    // Sets the highlighted state of every direct subview that is a control, a label or an
    // image view.
    // Kept for callers to come; nothing in the app calls it yet.
    static void setAllSubViewHighlight(View& view, bool highlighted);
};

}  // namespace tavo
