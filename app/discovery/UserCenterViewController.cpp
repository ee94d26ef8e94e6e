/*
 * Builds the tab root's two rows, an account label and one button that signs in or out. The
 * sign-in state is not stored here: showAccount() reads it from AccountTools when the view appears
 * and on the two account notifications, and a tap reads it again. viewDidLoad() has to make the
 * controls before showAccount() can fill them.
 */
#include "app/discovery/UserCenterViewController.h"

#include <cmath>
#include <limits>

#include "app/accounts/LoginViewController.h"
#include "app/accounts/SettingViewController.h"
#include "app/accounts/UMViewController.h"
#include "app/kit/AppContext.h"
#include "app/services/AccountTools.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

UserCenterViewController::UserCenterViewController() : InterimTabRoot(interfaceName(), "我的") {}

// Being static, it can run in the constructor's initialiser list before the base exists. The
// tolerance is so small that only a height of 568 matches: 568 gives the "_p5" name, while 480 or
// 667 gives the plain one.
const char* UserCenterViewController::interfaceName() {
    bool tall = std::fabs(Screen::bounds().height() - 568) < std::numeric_limits<double>::epsilon();
    return tall ? "UserCenterViewController_p5" : "UserCenterViewController";
}

void UserCenterViewController::viewDidLoad() {
    InterimTabRoot::viewDidLoad();
    // Interim form: the user centre's own rows open settings and the featured apps.
    const auto push = [](auto make) {
        // The page is made on the tap, not at load; without an app context or a navigation
        // controller the tap does nothing.
        return [make] {
            auto app = AppContext::shared();
            if (auto navigation = app ? app->rootNavigationController() : nullptr) navigation->pushViewController(make(), true);
        };
    };
    addEntry("设置", push([] { return platform::make<SettingViewController>(); }));
    auto last = addEntry("精品推荐", push([] { return platform::make<UMViewController>(); }));
    const auto& root = view();
    const double top = last->frame().maxY() + 24;
    accountLabel_ = make<Label>(Rect{20, top, root->bounds().width() - 40, 24});
    accountLabel_->setTextAlignment(TextAlignment::Center);
    accountLabel_->setFont(Font::systemFont(15));
    accountLabel_->setTextColor(Color::hex(0x5c5c5c));
    root->addSubview(accountLabel_);
    // The label is 24 high, so starting 36 below its top leaves a gap of 12.
    accountButton_ = make<Button>(Rect{60, top + 36, root->bounds().width() - 120, 40});
    accountButton_->setBackgroundColor(Color::rgb(0.09, 0.62, 0.93));
    accountButton_->setCornerRadius(5);
    accountButton_->setTitleColor(Color::whiteColor());
    accountButton_->setFont(Font::boldSystemFont(16));
    accountButton_->addTarget(this, [weak = weakFromThis<UserCenterViewController>()](Control&) {
        if (auto self = weak.lock()) self->accountButtonTapped();
    }, ControlEventTouchUpInside);
    root->addSubview(accountButton_);
    // The login screen closes over this one without making it appear again.
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {"LoginSuccess", "LoginOut"})
        accountWatches_.push_back(center.addObserver(this, name, nullptr, [weak = weakFromThis<UserCenterViewController>()](
                                                                             const Notification&) {
            if (auto self = weak.lock()) self->showAccount();
        }));
}

void UserCenterViewController::viewWillAppear(bool animated) {
    InterimTabRoot::viewWillAppear(animated);
    showAccount();
}

void UserCenterViewController::showAccount() {
    // Does nothing until viewDidLoad() has made both controls.
    if (!accountLabel_ || !accountButton_) return;
    const bool signedIn = AccountTools::isLogin();
    accountLabel_->setText(signedIn ? "已登录：" + AccountTools::currentNickname().stringValue() : "尚未登录");
    accountButton_->setTitle(signedIn ? "退出登录" : "登录 / 注册");
}

void UserCenterViewController::accountButtonTapped() {
    // Decides by the state at the tap, not by the title shown. The label and title are left to the
    // notifications and to the next appearance.
    if (AccountTools::isLogin()) {
        AccountTools::logout();
        return;
    }
    LoginViewController::presentLogin();
}

}  // namespace tavo
