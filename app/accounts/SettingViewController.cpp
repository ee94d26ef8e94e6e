/*
 * Wires the settings page's outlets and action names to its methods, and fills its rows from
 * shared services for the account, updates, cellular use, stored settings and cached images. The
 * cellular switch and the cache size are read once when the view loads, while the account and
 * version rows are read again at each appearance. Answers from the update checker come through its
 * delegate slot, which the screen takes in freshVersionUI and gives up when it disappears. The
 * cache callbacks hold the screen weakly, since they may arrive after it has gone. The dim overlay
 * doubles as the sign that the quality sheet is open, and Back depends on it.
 */
#include "app/accounts/SettingViewController.h"

#include "app/accounts/AccountKeys.h"
#include "app/accounts/VQAboutViewController.h"
#include "app/accounts/VQFeedbackViewController.h"
#include "app/kit/AppContext.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/services/AccountTools.h"
#include "app/services/AlertPresenter.h"
#include "app/services/AppUpdateTools.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/WWANManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace tavo {

using platform::View;

namespace {

constexpr const char* kNetworkWarningKey = "network_warning";
constexpr const char* kOnPicture = "btn_on.png";
constexpr const char* kOffPicture = "btn_off.png";
constexpr const char* kAboutPressedPicture = "site_about_press.png";
constexpr const char* kDisclaimerPath = "/info/intro.html";
// The login screen is made from the class registry by this name, so the text must match the
// registered class name.
constexpr const char* kLoginScreenClass = "LoginViewController";
constexpr double kOverlayAlpha = 0.8;
constexpr double kAboutButtonShift = 20;

void showNetworkWarning() { Tools::showToastInWindow(platform::Bundle::main()->localizedString(kNetworkWarningKey)); }

}  // namespace

// Binding happens here so that the outlets and actions are known before the interface file is
// loaded. The names are matched as text: a renamed outlet or action in the interface file needs
// the same change here.
SettingViewController::SettingViewController() : VQBaseViewController("SettingViewController") {
    outlets().bind("scrollView", scrollView_);
    outlets().bind("userNameLabel", userNameLabel_);
    outlets().bind("logoutButton", logoutButton_);
    outlets().bind("versionLabel", versionLabel_);
    outlets().bind("downloadAppButton", downloadAppButton_);
    outlets().bind("wwanButton", wwanButton_);
    outlets().bind("cacheLabel", cacheLabel_);
    outlets().bind("recommendControl", recommendControl_);
    outlets().bind("goToAboutButton", goToAboutButton_);
    outlets().bind("backButton", backButton_);
    // A lambda instead of a stored weak pointer: while the constructor runs no shared pointer owns
    // the screen yet, so the weak pointer has to be asked for when an action fires.
    auto weak = [this] { return weakFromThis<SettingViewController>(); };
    // Actions that need no sender share one table. The colon belongs to the name.
    const std::pair<const char*, void (SettingViewController::*)()> actions[] = {
        {"gotoLoginVC:", &SettingViewController::gotoLoginVC},
        {"loginOut:", &SettingViewController::loginOut},
        {"checkVersion:", &SettingViewController::checkVersion},
        {"gotoAppStore:", &SettingViewController::gotoAppStore},
        {"changeWWanState:", &SettingViewController::changeWWanState},
        {"chooseVideoQuality:", &SettingViewController::chooseVideoQuality},
        {"gotoRecommendedVC:", &SettingViewController::gotoRecommendedVC},
        {"gotoFeedbackVC:", &SettingViewController::gotoFeedbackVC},
        {"gotoDisclaimerVC:", &SettingViewController::gotoDisclaimerVC},
        {"gotoAboutVC:", &SettingViewController::gotoAboutVC},
        {"back:", &SettingViewController::back},
        {"hiddenTheVideoQualityView:", &SettingViewController::hiddenTheVideoQualityView},
    };
    for (const auto& [name, action] : actions) {
        // The init-capture copies the method pointer into the closure, which outlives the loop and
        // the table.
        outlets().bindAction(name, [weak, action = action](View*) {
            if (auto self = weak().lock()) ((*self).*action)();
        });
    }
    // Bound apart from the table because the pressed button says which quality was chosen; a call
    // without a sender is ignored.
    outlets().bindAction("chooseVideoQualityMethod:", [weak](View* sender) {
        if (auto self = weak().lock(); self && sender) self->chooseVideoQualityMethod(*sender);
    });
}

// Outlets may be null if the interface file lacks them, hence the checks here and in the other
// methods. The cache measurement started here ends later, in its own callback.
void SettingViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    showWWanState(WWANManager::sharedInstance()->getWWANState());
    freshPicCache();
    if (goToAboutButton_) {
        goToAboutButton_->setBackgroundImage(platform::imageNamed(kAboutPressedPicture),
                                             platform::ControlStateHighlighted);
        // Moves the button down on newer systems, for example from y 400 to y 420. It must run
        // once per loaded view, as the shift adds to the current frame.
        if (isSevenOrLater()) {
            auto frame = goToAboutButton_->frame();
            frame.origin.y += kAboutButtonShift;
            goToAboutButton_->setFrame(frame);
        }
    }
}

// Runs at each appearance so that a sign-in made on another screen shows on return. It also takes
// the update delegate back after viewWillDisappear dropped it; false keeps this refresh from
// showing a toast.
void SettingViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    freshLoginUI();
    freshVersionUI(false);
}

void SettingViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    auto checker = AppUpdateTools::sharedInstance();
    // Another object may have become the delegate in the meantime, so the slot is cleared only
    // while it still holds this screen.
    if (checker->delegate().get() == this) checker->setDelegate({});
}

// MARK: - Account line

void SettingViewController::freshLoginUI() {
    const bool signedIn = Tools::isLogined();
    if (userNameLabel_)
        userNameLabel_->setText(signedIn
                                    ? accounts::kSettingsNicknamePrefix + AccountTools::currentNickname().stringValue()
                                    : accounts::kSettingsSignInText);
    if (logoutButton_) logoutButton_->setHidden(!signedIn);
}

// For a signed-in user the account row merely closes the settings. Otherwise the login screen is
// presented over the root navigation controller, and nothing happens beyond a log line if either
// of the two is absent.
void SettingViewController::gotoLoginVC() {
    if (Tools::isLogined()) {
        back();
        return;
    }
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : nullptr;
    auto login =
        std::dynamic_pointer_cast<platform::ViewController>(platform::ClassRegistry::create(kLoginScreenClass));
    if (!login || !navigation) {
        platform::logWarning("settings", "the login screen cannot be opened");
        return;
    }
    // app cannot be null here: navigation is non-null only when it was obtained from app.
    app->stack()->pushViewController(login);
    navigation->presentViewController(login, true);
}

void SettingViewController::loginOut() {
    AccountTools::logout();
    // The screen stays visible after signing out, so no appearance callback would refresh the row.
    freshLoginUI();
}

// MARK: - Version row

void SettingViewController::freshVersionUI(bool announce) {
    // State 2 means a newer version: the download button replaces the version label. State 1 gives
    // the label its "latest" prefix, and other values, such as no answer yet, give the plain
    // prefix. The two views are never shown together, as both follow the same flag.
    auto checker = AppUpdateTools::sharedInstance();
    checker->setDelegate(weakFromThis<SettingViewController>());
    const std::int32_t state = checker->isNeedToUpdate();
    const bool newer = state == 2;
    if (downloadAppButton_) downloadAppButton_->setHidden(!newer);
    if (versionLabel_) {
        versionLabel_->setHidden(newer);
        versionLabel_->setText(
            (state == 1 ? accounts::kSettingsLatestVersionPrefix : accounts::kSettingsVersionPrefix) +
            Tools::appVersion());
    }
    if (state == 1 && announce) Tools::showToastInWindow(accounts::kSettingsUpToDateToast);
}

void SettingViewController::checkVersion() {
    if (!Tools::isNetworkAvailable()) {
        showNetworkWarning();
        return;
    }
    Tools::showToastForExit(accounts::kSettingsCheckingText, scrollView_ ? scrollView_ : view());
    // Set before the check starts, so that an answer delivered during the call is still announced
    // as the user's own.
    checking_ = true;
    AppUpdateTools::sharedInstance()->checkUpdateForType(AppUpdateTools::kCheckFromSettings);
}

void SettingViewController::needToUpdate(std::int32_t) {
    // The start-up check may answer while the screen shows: only the user's own check is
    // announced.
    freshVersionUI(checking_);
    checking_ = false;
    // Has to name the same view as checkVersion did, or the progress toast would stay up.
    Tools::hiddenToastWithView(scrollView_ ? scrollView_ : view());
}

void SettingViewController::gotoAppStore() {
    if (!Tools::isNetworkAvailable()) {
        showNetworkWarning();
        return;
    }
    AppUpdateTools::sharedInstance()->update();
}

// MARK: - Cellular switch

void SettingViewController::changeWWanState() {
    // Flips the stored state and draws the new value, so the button's picture follows the
    // manager's setting. No state is kept in the screen itself.
    auto manager = WWANManager::sharedInstance();
    const bool on = !manager->getWWANState();
    manager->setWWANState(on);
    showWWanState(on);
}

void SettingViewController::showWWanState(bool on) {
    if (wwanButton_)
        wwanButton_->setImage(platform::imageNamed(on ? kOnPicture : kOffPicture), platform::ControlStateNormal);
}

// MARK: - Download quality

void SettingViewController::chooseVideoQuality() {
    // The overlay is added before the sheet so that the sheet lies above it and is not dimmed.
    // Should the sheet fail to load, the overlay is still there and a tap or Back removes it.
    const auto& root = view();
    halfBlackView_ = platform::make<View>(root->bounds());
    halfBlackView_->setBackgroundColor(platform::Color::black());
    halfBlackView_->setAlpha(kOverlayAlpha);
    halfBlackView_->addGestureRecognizer(platform::make<platform::TapGestureRecognizer>(
        [weak = weakFromThis<SettingViewController>()](platform::GestureRecognizer&) {
            if (auto self = weak.lock()) self->hiddenTheVideoQualityView();
        }));
    root->addSubview(halfBlackView_);
    qualityView_ = VQVideoQualityView::loadWithOwner(weakFromThis<SettingViewController>());
    if (qualityView_) qualityView_->customShowInView(root);
}

// True tells the caller that Back was used up by closing the sheet; without an overlay the base
// class decides.
bool SettingViewController::handleBack() {
    if (!halfBlackView_) return VQBaseViewController::handleBack();
    hiddenTheVideoQualityView();
    return true;
}

// Reached from a tap on the overlay, from Back and after a choice. Both pointers are cleared
// because handleBack reads a non-null overlay as an open sheet. Calling it with nothing open has
// no effect.
void SettingViewController::hiddenTheVideoQualityView() {
    if (halfBlackView_) halfBlackView_->removeFromSuperview();
    if (qualityView_) qualityView_->removeFromSuperview();
    halfBlackView_ = nullptr;
    qualityView_ = nullptr;
}

void SettingViewController::chooseVideoQualityMethod(const View& button) {
    // The choice is read before the sheet is hidden, since hiding drops qualityView_.
    const int quality = qualityView_ ? qualityView_->changeVideoQuality(button) : VQVideoQualityView::kNone;
    hiddenTheVideoQualityView();
    Tools::showToastInWindow(accounts::kSettingsQualityToast);
    const std::string stored = VQVideoQualityView::storedTextOf(quality);
    // A quality without a stored text leaves the saved setting as it was.
    if (!stored.empty()) StorageTools::saveValueWithKey(VQVideoQualityView::kQualityKey, platform::Value(stored));
}

// MARK: - Image cache

std::string SettingViewController::cacheText(std::uint64_t bytes) {
    // Zero skips the size formatter, which gives a fixed text after a clearing. The cast fits the
    // formatter's signed parameter.
    const std::string size = bytes == 0 ? "0M" : Tools::usedDiskSpaceWithSize(static_cast<std::int64_t>(bytes));
    return accounts::kSettingsCachePrefix + size + accounts::kSettingsCacheSuffix;
}

void SettingViewController::freshPicCache() {
    if (cacheLabel_) cacheLabel_->setText(accounts::kSettingsMeasuringText);
    // The row stays disabled until the size arrives, so a clearing cannot be started from it
    // during the measurement.
    if (recommendControl_) recommendControl_->setEnabled(false);
    platform::RemoteImageLoader::sharedInstance()->calculateDiskSize(
        [weak = weakFromThis<SettingViewController>()](std::uint64_t bytes) {
            auto self = weak.lock();
            if (!self) return;
            if (self->recommendControl_) self->recommendControl_->setEnabled(true);
            if (self->cacheLabel_) self->cacheLabel_->setText(cacheText(bytes));
        });
}

// The confirming title sits on the prompt's cancel button, so deletion hangs on onCancelButton.
// Moving the callback to the other button would clear the cache when the user declines.
void SettingViewController::gotoRecommendedVC() {
    AlertPrompt prompt;
    prompt.message = accounts::kSettingsClearQuestion;
    prompt.cancelButtonTitle = shell::kConfirmTitle;
    prompt.otherButtonTitle = shell::kCancelTitle;
    prompt.onCancelButton = [weak = weakFromThis<SettingViewController>()] {
        if (auto self = weak.lock()) self->deletePicCache();
    };
    AlertPresenter::present(prompt);
}

void SettingViewController::deletePicCache() {
    platform::Analytics::sharedInstance()->event(kCleanCacheEvent);
    auto overlay = platform::ProgressOverlay::showAddedTo(view(), true);
    overlay->setLabelText(accounts::kSettingsClearingText);
    overlay->setBackgroundColor(platform::Color::rgb(0, 0, 0, 0.3));
    overlay->setRemoveFromSuperViewOnHide(true);
    // The overlay is captured strongly and the screen weakly: the overlay is hidden and the toast
    // shown even if the screen has gone, while the label is touched only if it still exists. The
    // size is set to zero directly instead of being measured again.
    platform::RemoteImageLoader::sharedInstance()->clearDisk([weak = weakFromThis<SettingViewController>(), overlay] {
        overlay->hide(true);
        Tools::showToastInWindow(accounts::kSettingsClearedToast);
        auto self = weak.lock();
        if (self && self->cacheLabel_) self->cacheLabel_->setText(cacheText(0));
    });
}

// MARK: - Other rows

void SettingViewController::pushOnRoot(std::shared_ptr<platform::ViewController> screen) {
    // The screen's own navigation controller serves only when there is no app context. If the
    // context exists but has no root controller, nothing is pushed.
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : navigationController();
    if (navigation) navigation->pushViewController(std::move(screen), true);
}

void SettingViewController::gotoFeedbackVC() { pushOnRoot(platform::make<VQFeedbackViewController>()); }

// The address is the configured mobile host followed by the fixed path. Address and type are set
// before the browser is pushed.
void SettingViewController::gotoDisclaimerVC() {
    auto browser = platform::make<VQWebViewViewController>();
    browser->setUrl(platform::Config::shared().text("hosts.mobile") + kDisclaimerPath);
    browser->setType(VQWebViewViewController::kDisclaimer);
    pushOnRoot(browser);
}

// Uses the navigation controller that holds this screen, not the root lookup of pushOnRoot.
void SettingViewController::gotoAboutVC() {
    if (auto navigation = navigationController())
        navigation->pushViewController(platform::make<VQAboutViewController>(), true);
}

void SettingViewController::back() {
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : navigationController();
    // Pops only while this screen is on top, so a repeated tap or a late call cannot remove a
    // different screen.
    if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

}  // namespace tavo
