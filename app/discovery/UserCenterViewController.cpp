#include "app/discovery/UserCenterViewController.h"

#include <cmath>
#include <limits>

#include "app/accounts/SettingViewController.h"
#include "app/accounts/UMViewController.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

UserCenterViewController::UserCenterViewController() : InterimTabRoot(interfaceName(), "我的") {}

void UserCenterViewController::viewDidLoad() {
    InterimTabRoot::viewDidLoad();
    // Interim form: the user centre's own rows open settings and the featured apps.
    const auto push = [](auto make) {
        return [make] {
            auto app = VQAppDelegate::shared();
            if (auto navigation = app ? app->rootNavigationController() : nullptr) navigation->pushViewController(make(), true);
        };
    };
    addEntry("设置", push([] { return platform::make<SettingViewController>(); }));
    addEntry("精品推荐", push([] { return platform::make<UMViewController>(); }));
}

const char* UserCenterViewController::interfaceName() {
    bool tall = std::fabs(platform::Screen::bounds().height() - 568) < std::numeric_limits<double>::epsilon();
    return tall ? "UserCenterViewController_p5" : "UserCenterViewController";
}

}  // namespace tavo
