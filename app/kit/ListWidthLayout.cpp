/*
 * Sorts a list's width into one of three layouts by exact comparison with the screen's.
 */
#include "app/kit/ListWidthLayout.h"

#include "platform/ui/Screen.h"

namespace tavo {

int ListWidthLayout::ofWidth(double width) {
    double screenWidth = platform::Screen::bounds().width();
    return width == screenWidth ? kPortrait : (width < screenWidth ? kThreeInch : kFourInch);
}

}  // namespace tavo
