/*
 * Shows the about page with the app version, a back button and a button that follows the official
 * microblog account. The follow goes through the shared bridge, which reports back to its single
 * delegate, so the page takes that place when the button is tapped and gives it up on destruction.
 * The result appears as a toast in the window.
 */
#include "app/accounts/VQAboutViewController.h"

#include "app/accounts/AccountKeys.h"
#include "app/accounts/ThirdSDKManager.h"
#include "app/services/Tools.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

VQAboutViewController::VQAboutViewController() : VQBaseViewController("VQAboutViewController") {
    outlets().bind("focusBtn", focusBtn_);
    outlets().bind("backBtn", backBtn_);
    outlets().bind("versionL", versionL_);
}

VQAboutViewController::~VQAboutViewController() {
    // Only our own place: another screen may hold the bridge by now.
    auto bridge = ThirdSDKManager::sharedInstance();
    if (bridge->delegate().get() == this) bridge->setDelegate({});
}

void VQAboutViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    auto weak = weakFromThis<VQAboutViewController>();
    // Each outlet is checked before use, so the page still works when its layout lacks one of
    // them.
    if (focusBtn_) {
        focusBtn_->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->didClickFocusBtn();
            },
            platform::ControlEventTouchUpInside);
    }
    if (backBtn_) {
        backBtn_->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->didClickBackBtn();
            },
            platform::ControlEventTouchUpInside);
    }
    // The version is appended to the label's own text: "V" and "2.1" would give "V2.1".
    if (versionL_) versionL_->setText(versionL_->text() + Tools::appVersion());
}

void VQAboutViewController::didClickBackBtn() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void VQAboutViewController::didClickFocusBtn() {
    auto bridge = ThirdSDKManager::sharedInstance();
    // Taken at each tap, as another screen may have become the delegate since the last one.
    bridge->setDelegate(weakFromThis<VQAboutViewController>());
    if (!Tools::isNetworkAvailable()) {
        Tools::showToast(accounts::kAboutNoNetworkText, view());
        return;
    }
    bridge->sinaWeiboFocus();
}

void VQAboutViewController::sinaWeiboFocusSuccess() { Tools::showToastInWindow(accounts::kAboutFollowedText); }

void VQAboutViewController::sinaWeiboFocusError(int code) {
    Tools::showToastInWindow(code == kAlreadyFollowedCode ? accounts::kAboutAlreadyFollowedText
                                                          : accounts::kAboutFollowFailedText);
}

}  // namespace tavo
