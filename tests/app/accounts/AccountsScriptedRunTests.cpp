// The scripted run of the login and registration screens (docs/screenshots/accounts/
// login-run.txt) through the driver against the in-process stand-in server; the test types
// the captcha of the picture on screen at each "# type captcha" line, as the user reads it,
// and registers a name that no account has yet.
// TAVO_SCREENSHOT_DIR=docs/screenshots/accounts refreshes the committed screenshots.
#include <gtest/gtest.h>

#include "app/services/AccountTools.h"
#include "platform/foundation/Text.h"
#include "server/Site.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

class AccountsScriptedRunTest : public ShellLaunchTest {
protected:
    void runScript(const std::string& name, const std::string& newAccount) {
        const std::string script = platform::replacingAll(readScript("accounts", name), "{new account}", newAccount);
        runDriverScript(
            script,
            [this](const std::string& line) -> std::function<void()> {
                if (line != "# type captcha") return nullptr;
                return [this] { ASSERT_TRUE(driver_->type(server_->site().captchas().lastCode())); };
            },
            "accounts-failed.png");
    }
};

TEST_F(AccountsScriptedRunTest, SignInSignOutAndRegisterFromTheUserCentre) {
    // The stand-in keeps its accounts from run to run.
    std::string account = "newuser";
    for (int serial = 1; server_->site().accounts().exists(account); ++serial)
        account = "newuser" + std::to_string(serial);
    launch();
    runScript("login-run.txt", account);
    EXPECT_TRUE(AccountTools::isLogin());
    EXPECT_TRUE(server_->site().accounts().exists(account));
    EXPECT_FALSE(delegate_->rootNavigationController()->presentedViewController());
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
}

}  // namespace
}  // namespace tavo::testing
