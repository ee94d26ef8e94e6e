#pragma once
// Interim form until the accounts subsystem lands: the login screen, with its title and a way back.

#include "app/shell/InterimScreen.h"

namespace tavo {

class LoginViewController : public InterimScreen {
    TAVO_OBJECT(LoginViewController, InterimScreen)
public:
    LoginViewController() : InterimScreen("", "登录") {}
};

}  // namespace tavo
