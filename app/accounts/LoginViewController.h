#pragma once
// Interim form until the login screen lands: the screen's place in the modal stack, with
// its title and a way back; it signs nobody in.

#include "app/shell/InterimScreen.h"

namespace tavo {

class LoginViewController : public InterimScreen {
    TAVO_OBJECT(LoginViewController, InterimScreen)
public:
    LoginViewController() : InterimScreen("", "登录") {}
};

}  // namespace tavo
