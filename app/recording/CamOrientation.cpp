/*
 * Turns an orientation code into a rotation and applies it to one view, to several, or to a view
 * first sized for a box. Each path ends in transformFor, so an unknown code leaves the view's
 * transform untouched.
 */
#include "app/recording/CamOrientation.h"

#include <numbers>

namespace tavo {

std::optional<platform::AffineTransform> CamOrientation::transformFor(int orientation) {
    switch (orientation) {
        case kUpright: return platform::AffineTransform::identity();
        case kSidewaysLeft: return platform::AffineTransform::rotation(-std::numbers::pi / 2);
        case kSidewaysRight: return platform::AffineTransform::rotation(std::numbers::pi / 2);
        default: return std::nullopt;
    }
}

void CamOrientation::turn(platform::View& view, int orientation) {
    if (auto transform = transformFor(orientation)) view.setTransform(*transform);
}

void CamOrientation::turn(std::initializer_list<platform::View*> views, int orientation) {
    for (platform::View* view : views) turn(*view, orientation);
}

void CamOrientation::place(platform::View& view, const platform::Rect& box, int orientation) {
    const bool sideways = isSideways(orientation);
    // A quarter turn swaps the sides: for a 100 by 40 box the bounds become 40 by 100, which cover
    // 100 by 40 once turned.
    const platform::Size size = sideways ? platform::Size{box.height(), box.width()} : box.size;
    view.setBounds({0, 0, size.width, size.height});
    view.setCenter(box.center());
    turn(view, orientation);
}

}  // namespace tavo
