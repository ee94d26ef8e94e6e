/*
 * Derives positions by plain arithmetic from the screen or view size, the status-bar offset and
 * the table's scroll, and keeps no state. The test for the 568-point screen decides both the
 * interface name and the signed-out panel's frame.
 */
#include "app/discovery/usercentre/UserCenterLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kTallPanelTop = 273, kTallPanelHeight = 275, kTallPanelWidth = 320;
constexpr double kPanelTop = 276, kPanelHeight = 142;
constexpr double kLoadingTop = 272, kMaxHeaderScroll = 143;
}  // namespace

bool UserCenterLayout::isTallScreen() {
    return std::fabs(Screen::bounds().height() - 568) < std::numeric_limits<double>::epsilon();
}

const char* UserCenterLayout::interfaceName() {
    return isTallScreen() ? "UserCenterViewController_p5" : "UserCenterViewController";
}

Rect UserCenterLayout::signedOutPanelFrame(float deltas, double width) {
    return isTallScreen() ? Rect{0, deltas + kTallPanelTop, kTallPanelWidth, kTallPanelHeight}
                          : Rect{0, deltas + kPanelTop, width, kPanelHeight};
}

// Scrolling moves the centre up only as far as the cap: for a 568-point height, offset 0 gives 272
// + 296 / 2 = 420, and offsets of 143 or more give 272 + 153 / 2 = 348.5.
float UserCenterLayout::loadingCentre(double height, double tableOffset) {
    const double offset = std::min(tableOffset, kMaxHeaderScroll);
    return static_cast<float>(kLoadingTop + (height - kLoadingTop - offset) / 2);
}

}  // namespace tavo
