#include "app/discovery/UserCenterViewController.h"

#include <cmath>
#include <limits>

#include "platform/ui/Screen.h"

namespace tavo {

UserCenterViewController::UserCenterViewController() : InterimTabRoot(interfaceName(), "我的") {}

const char* UserCenterViewController::interfaceName() {
    bool tall = std::fabs(platform::Screen::bounds().height() - 568) < std::numeric_limits<double>::epsilon();
    return tall ? "UserCenterViewController_p5" : "UserCenterViewController";
}

}  // namespace tavo
