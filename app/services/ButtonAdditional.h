#pragma once
// An object attached to a button, kept apart from the user info every view carries.
// Main thread.

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"

namespace tavo {

class ButtonAdditional {
public:
    static platform::Value userInfo(const platform::Button& button);
    static void setUserInfo(const platform::Button& button, platform::Value userInfo);
};

}  // namespace tavo
