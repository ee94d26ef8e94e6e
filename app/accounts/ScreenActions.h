#pragma once
// Binds an interface file's action name to an operation of the screen that owns the file.
// The screen is reached weakly: a screen that is gone is not called.

#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/View.h"

namespace tavo {

template <typename Screen>
void bindScreenAction(platform::OutletTable& outlets, Screen* screen, const char* name, void (Screen::*action)()) {
    outlets.bindAction(name, [screen, action](platform::View*) {
        if (auto self = screen->template weakFromThis<Screen>().lock()) ((*self).*action)();
    });
}

}  // namespace tavo
