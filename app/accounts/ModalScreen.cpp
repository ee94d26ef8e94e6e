/*
 * Closes a screen on the stack and on display; it is still dismissed when the application is
 * missing or another screen is on top.
 */
#include "app/accounts/ModalScreen.h"

#include "app/kit/AppContext.h"

namespace tavo {

void dismissFromModalStack(platform::ViewController& screen, bool animated) {
    auto app = AppContext::shared();
    if (app && app->stack() && app->stack()->topViewController().get() == &screen) app->stack()->popViewController();
    screen.dismissViewController(animated);
}

}  // namespace tavo
