/*
 * Sets the status bar offset at construction from the system version and, before version 7, cuts
 * the loaded view to the screen height less 20 points, so a 480-point screen gives 460.
 */
#include "app/shell/VQBaseViewController.h"

#include "app/services/Tools.h"
#include "platform/ui/Screen.h"

namespace tavo {

VQBaseViewController::VQBaseViewController() : VQBaseViewController(std::string()) {}

VQBaseViewController::VQBaseViewController(std::string interfaceName)
    : ViewController(std::move(interfaceName)) {
    if (Tools::isSystemVersionAtLeast7()) statusBarOffset_ = 20;
}

void VQBaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (Tools::isSystemVersionAtLeast7()) return;
    auto frame = view()->frame();
    view()->setFrame({0, 0, frame.width(), platform::Screen::bounds().height() - 20});
}

}  // namespace tavo
