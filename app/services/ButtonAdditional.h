#pragma once
// An object attached to a button, kept apart from the user info every view carries.
// Main thread.

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

namespace tavo {

class ButtonAdditional {
public:
    static platform::Value userInfo(const platform::View& button);
    static void setUserInfo(const platform::View& button, platform::Value userInfo);
};

}  // namespace tavo
