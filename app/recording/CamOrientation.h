#pragma once
// How the camera's controls follow the way the phone is held while the interface stays in
// portrait: each control turns in place by a quarter turn, towards the hand that holds it.

#include <initializer_list>
#include <optional>

#include "platform/graphics/AffineTransform.h"
#include "platform/ui/View.h"

namespace tavo {

class CamOrientation {
public:
    static constexpr int kUpright = 1;
    static constexpr int kSidewaysLeft = 3;   // turned by −π/2
    static constexpr int kSidewaysRight = 4;  // turned by +π/2

    // The turn for an orientation code, none for a code the camera does not keep.
    static std::optional<platform::AffineTransform> transformFor(int orientation);
    // Turns the view for the orientation; a code the camera does not keep leaves it as it is.
    static void turn(platform::View& view, int orientation);
    static void turn(std::initializer_list<platform::View*> views, int orientation);
    static bool isSideways(int orientation) { return orientation == kSidewaysLeft || orientation == kSidewaysRight; }
    // Sets the view's untransformed size and places it so that, turned as the orientation
    // says, it covers `box` on screen.
    static void place(platform::View& view, const platform::Rect& box, int orientation);
};

}  // namespace tavo
