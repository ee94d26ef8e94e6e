#include "app/accounts/ModalScreen.h"

#include "app/shell/VQAppDelegate.h"

namespace tavo {

void dismissFromModalStack(platform::ViewController& screen, bool animated) {
    auto app = VQAppDelegate::shared();
    if (app && app->stack() && app->stack()->topViewController().get() == &screen) app->stack()->popViewController();
    screen.dismissViewController(animated);
}

}  // namespace tavo
