/*
 * Runs the modal sign-in form, from the checks on its fields to the answer that closes it. The
 * login button goes through signInProblem to the shared AccountTools, the QQ and microblog buttons
 * to ThirdSDKManager, and the screen registers as delegate before it asks either for anything. The
 * answers meet in loginSuccess, which closes the screen or shows the reason and frees the form.
 * isShowHud_ links showHUD with the later hideHUD, and isGotoRegister_ tells viewDidAppear that
 * registration was opened from here.
 */
#include "app/accounts/LoginViewController.h"

#include "app/accounts/CaptchaPicture.h"
#include "app/accounts/FormLook.h"
#include "app/accounts/LoginKeys.h"
#include "app/accounts/ModalScreen.h"
#include "app/accounts/PassportAnswer.h"
#include "app/accounts/RegisterViewController.h"
#include "app/accounts/ScreenActions.h"
#include "app/accounts/TextVerify.h"
#include "app/accounts/ThirdSDKManager.h"
#include "app/kit/AppContext.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kScrollTop = 45;
constexpr Size kScrollSize{320, 460};
const Rect kLoginViewWithCaptcha{0, 153, 320, 288};
constexpr Size kContentWithCaptcha{320, 480};
constexpr double kHudMargin = 10;
constexpr double kHudOffset = 80;
constexpr double kHudHideDelay = 0.5;
constexpr double kSignedInToast = 1.0;

std::string localized(std::string_view key) { return Bundle::main()->localizedString(key); }

}  // namespace

LoginViewController::LoginViewController() : VQBaseViewController("LoginViewController") {
    outlets().bind("bgScorllView", bgScorllView_);
    outlets().bind("userNameField", userNameField_);
    outlets().bind("pwdField", pwdField_);
    outlets().bind("authCode", authCode_);
    outlets().bind("imageView", imageView_);
    outlets().bind("authCodeView", authCodeView_);
    outlets().bind("loginView", loginView_);
    outlets().bind("loginButton", loginButton_);
    outlets().bind("qqLoginButton", qqLoginButton_);
    outlets().bind("sinaLoginButton", sinaLoginButton_);
    outlets().bind("registButton", registButton_);
    outlets().bind("backButton", backButton_);
    using Self = LoginViewController;
    bindScreenAction(outlets(), this, "clickWithLoginButton:", &Self::clickWithLoginButton);
    bindScreenAction(outlets(), this, "clickWithQQButton:", &Self::clickWithQQButton);
    bindScreenAction(outlets(), this, "clickWithSinaButton:", &Self::clickWithSinaButton);
    bindScreenAction(outlets(), this, "clickWithRegisterButton:", &Self::clickWithRegisterButton);
    bindScreenAction(outlets(), this, "clickWithChangeAuthCodeButton:", &Self::clickWithChangeAuthCodeButton);
    // Bound by hand because this action needs its sender, which decides whether a cancel is
    // posted. The locked reference keeps the screen alive while dismissVC takes it off the stack.
    outlets().bindAction("dismissVC:", [this](View* sender) {
        if (auto self = weakFromThis<LoginViewController>().lock()) self->dismissVC(sender);
    });
}

std::shared_ptr<LoginViewController> LoginViewController::presentLogin() {
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : nullptr;
    // A missing modal stack also gives null, since dismissFromModalStack later relies on the
    // screen having been put there.
    if (!navigation || !app->stack()) return nullptr;
    auto screen = make<LoginViewController>();
    app->presentOnStack(screen, navigation);
    return screen;
}

std::optional<std::string_view> LoginViewController::signInProblem(bool networkAvailable, const TextField& name,
                                                                   const TextField& password) {
    if (!networkAvailable) return accounts::kNetworkWarningKey;
    const bool noName = TextVerify::isTextNil(name);
    const bool noPassword = TextVerify::isTextNil(password);
    // The case of both fields empty must come before the single ones, or the missing name alone
    // would be reported. Offline with an empty form still gives the network warning, because that
    // check has already returned.
    if (noName && noPassword) return accounts::kNoNameAndPasswordKey;
    if (noName) return accounts::kNoNameKey;
    if (noPassword) return accounts::kNoPasswordKey;
    return std::nullopt;
}

void LoginViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    initUI();
}

void LoginViewController::initUI() {
    isGotoRegister_ = false;
    isShowHud_ = false;
    // Exclusive touch keeps two of these buttons from being pressed at the same moment, which
    // could start two sign-ins at once.
    for (const auto& button : {loginButton_, qqLoginButton_, sinaLoginButton_, registButton_})
        if (button) button->setExclusiveTouch(true);
    if (registButton_) registButton_->setEnabled(true);
    if (bgScorllView_) bgScorllView_->setShowsVerticalScrollIndicator(false);

    accountTools_ = AccountTools::sharedAccountTools();
    // The delegate has to be in place before the captcha check below, whose answer comes back
    // through isShowAuthCode.
    accountTools_->setDelegate(weakFromThis<LoginViewController>());

    const Value remembered = StorageTools::valueForKey(accounts::kUserInputId);
    // A remembered name is filled in and checked at once, so the captcha row can appear before the
    // first try. Without one, the row waits for an answer from a sign-in.
    if (remembered.isText() && !remembered.text().empty() && userNameField_) {
        userNameField_->setText(remembered.text());
        accountTools_->checkAuthCodeWith(remembered.text(), "");
    }
    for (const auto& field : {userNameField_, pwdField_, authCode_})
        if (field) field->setDelegate(weakFromThis<LoginViewController>());
    // The captcha field is narrower than the frame picture.
    if (authCode_) authCode_->setBackground(formFieldBackground());

    auto& application = Application::shared();
    application.setStatusBarHidden(false, true);
    application.setStatusBarStyle(StatusBarStyle::BlackOpaque);
}

void LoginViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // The frame is set again at each appearance, not just at load: with a delta of 20 the top lies
    // at 65.
    if (bgScorllView_)
        bgScorllView_->setFrame({0, Tools::deltas() + kScrollTop, kScrollSize.width, kScrollSize.height});
    // The registration screen takes the client while it is up; the role comes back here.
    if (accountTools_) accountTools_->setDelegate(weakFromThis<LoginViewController>());
}

void LoginViewController::viewDidAppear(bool animated) {
    VQBaseViewController::viewDidAppear(animated);
    // Both conditions are needed: the flag alone is also set when the user comes back without
    // registering, and then the form stays open and the flag is cleared below.
    if (isGotoRegister_ && AccountTools::isLogin()) {
        // Back from a registration that signed the user in, which has posted "LoginSuccess".
        dismissFromModalStack(*this, false);
        return;
    }
    isGotoRegister_ = false;
}

// Lets go of the controls together with the unloaded view. From here until the next load the
// outlets are null, which is why the other methods test them before use.
void LoginViewController::viewDidUnload() {
    VQBaseViewController::viewDidUnload();
    for (auto* field : {&userNameField_, &pwdField_, &authCode_}) field->reset();
    for (auto* button : {&loginButton_, &qqLoginButton_, &sinaLoginButton_, &registButton_, &backButton_})
        button->reset();
    bgScorllView_.reset();
    imageView_.reset();
    authCodeView_.reset();
    loginView_.reset();
}

void LoginViewController::endEditing() {
    for (const auto& field : {userNameField_, pwdField_, authCode_})
        if (field) field->resignFirstResponder();
}

// Checks the form first and locks it only when a request really goes out, so a failed check leaves
// it usable. The register button stays disabled until loginSuccess enables it again.
void LoginViewController::clickWithLoginButton() {
    endEditing();
    if (!userNameField_ || !pwdField_) return;
    if (auto problem = signInProblem(Tools::isNetworkAvailable(), *userNameField_, *pwdField_)) {
        showMessage(localized(*problem));
        return;
    }
    showHUD(std::string(accounts::kSigningIn));
    if (registButton_) registButton_->setEnabled(false);
    // An empty captcha field is passed as no value rather than as empty text, which keeps "not
    // asked for" apart from "typed".
    MaybeText captcha;
    if (authCode_ && !authCode_->text().empty()) captcha = authCode_->text();
    accountTools_->protocolForLogin(TextVerify::trimTextWhiteSpace(*userNameField_),
                                    TextVerify::trimTextWhiteSpace(*pwdField_), captcha);
}

void LoginViewController::clickWithQQButton() {
    if (!Tools::isNetworkAvailable()) {
        showMessage(localized(accounts::kNetworkWarningKey));
        return;
    }
    auto bridge = ThirdSDKManager::sharedInstance();
    // The bridge is shared between screens, so this one claims the delegate role right before the
    // sign-in starts; otherwise the answer could go to an earlier holder.
    bridge->setDelegate(weakFromThis<LoginViewController>());
    bridge->qqLogin();
}

void LoginViewController::clickWithSinaButton() {
    if (!Tools::isNetworkAvailable()) {
        showMessage(localized(accounts::kNetworkWarningKey));
        return;
    }
    auto bridge = ThirdSDKManager::sharedInstance();
    bridge->setDelegate(weakFromThis<LoginViewController>());
    bridge->sinaWeiboLogin();
}

void LoginViewController::clickWithRegisterButton() {
    view()->setUserInteractionEnabled(true);
    auto app = AppContext::shared();
    if (!app || !app->stack()) return;
    auto screen = make<RegisterViewController>(false);
    // Set before presenting, so that viewDidAppear finds it when the registration screen closes.
    // That screen is presented from this one, not from the root navigation controller, and lies
    // above it on the modal stack.
    isGotoRegister_ = true;
    app->presentOnStack(screen, sharedFromThis<LoginViewController>());
}

void LoginViewController::dismissVC(const View* sender) {
    endEditing();
    if (accountTools_) accountTools_->loginCancel();
    // Only this screen's own role goes: a bridge working for another screen keeps it.
    auto bridge = ThirdSDKManager::sharedInstance();
    // The cast gives the same base pointer that the bridge holds, so the two addresses can be
    // compared.
    if (bridge->delegate().get() == static_cast<ThirdSDKManagerDelegate*>(this)) bridge->setDelegate({});
    if (sender) NotificationCenter::defaultCenter().post(std::string(accounts::kLoginCancelNotification));
    dismissFromModalStack(*this, true);
}

// Makes room for the captcha and loads its picture. The moved login view ends at 153 + 288 = 441,
// and the content height of 480 exceeds the scroll view's 460, so the form can scroll by 20
// points. Calling it again just loads another picture.
void LoginViewController::showAuthCodeRow() {
    if (authCodeView_) authCodeView_->setHidden(false);
    if (loginView_) loginView_->setFrame(kLoginViewWithCaptcha);
    if (bgScorllView_) bgScorllView_->setContentSize(kContentWithCaptcha);
    resetAuthCodeImage();
}

void LoginViewController::resetAuthCodeImage() { CaptchaPicture::load(imageView_, accounts::kLoginCaptchaKind); }

// Shows a text overlay and locks the form beneath it until hideHUD. A blank text returns before
// the flag is set, so no later hide is scheduled for an overlay that never appeared.
void LoginViewController::showHUD(const std::string& text) {
    if (TextVerify::isEmptyOrSingleBlank(text) || !bgScorllView_) return;
    isShowHud_ = true;
    // Earlier overlays go first, without animation, so that two texts do not lie over each other.
    ProgressOverlay::hideAllFor(*bgScorllView_, false);
    auto hud = ProgressOverlay::showAddedTo(bgScorllView_, true);
    hud->setMode(ProgressOverlay::Mode::Text);
    hud->setLabelText(text);
    hud->setMargin(kHudMargin);
    hud->setYOffset(kHudOffset);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false);
    bgScorllView_->setUserInteractionEnabled(false);
    hud_ = hud;
}

// Undoes showHUD. The flag is cleared even when the scroll view is already gone, so the state does
// not outlast the view.
void LoginViewController::hideHUD() {
    isShowHud_ = false;
    hud_.reset();
    if (!bgScorllView_) return;
    bgScorllView_->setUserInteractionEnabled(true);
    ProgressOverlay::hideAllFor(*bgScorllView_, true);
}

void LoginViewController::showMessage(std::string_view text) {
    ProgressOverlay::hideAllFor(*view(), false);
    view()->setUserInteractionEnabled(true);
    Tools::showToast(text, view());
}

void LoginViewController::toastInWindow(std::string_view key, double duration) {
    Tools::showToastInWindow(localized(key), duration);
}

void LoginViewController::setButtonsTakeTouches(bool take) {
    for (const auto& button : {loginButton_, sinaLoginButton_, qqLoginButton_, registButton_})
        if (button) button->setUserInteractionEnabled(take);
}

// The row appears on an exact match alone; another answer leaves it as it is and does not hide a
// row already shown.
void LoginViewController::isShowAuthCode(const std::string& answer) {
    if (answer == accounts::kCaptchaNeededAnswer) showAuthCodeRow();
}

// Puts up the same overlay as the form's own sign-in, because the binding answer is still to come;
// loginSuccess then takes it down.
void LoginViewController::thirdSDKLoginSuccess() {
    if (registButton_) registButton_->setEnabled(false);
    showHUD(std::string(accounts::kSigningIn));
}

// Handles the answer to a form sign-in or a binding. Each failure branch loads a new captcha
// picture, in the captcha case through showAuthCodeRow.
void LoginViewController::loginSuccess(const Value& answer) {
    if (registButton_) registButton_->setEnabled(true);
    if (!answer.isDictionary()) {
        // Nothing to show for it; the form must not stay behind the overlay.
        if (isShowHud_) hideHUD();
        return;
    }
    // A dictionary without a readable code counts as -1, which matches no case and ends in the
    // general failure message.
    const int code = passportCode(answer).value_or(-1);
    if (code != accounts::kCodeSignedIn) setButtonsTakeTouches(true);
    const std::string typedName = userNameField_ ? userNameField_->text() : std::string();
    switch (code) {
        case accounts::kCodeSignedIn:
            StorageTools::saveValueWithKey(accounts::kUserInputId, Value(typedName));
            NotificationCenter::defaultCenter().post(std::string(accounts::kLoginSuccessNotification));
            // The null sender keeps "LoginCancel" from following the "LoginSuccess" just posted.
            // The toast goes to the window because this screen's own view is on its way out.
            dismissVC(nullptr);
            toastInWindow(accounts::kLoginSucceededKey, kSignedInToast);
            break;
        case accounts::kCodeCaptchaNeeded:
            showAuthCodeRow();
            toastInWindow(accounts::kWrongCaptchaKey);
            break;
        case accounts::kCodeWrongPassword:
            // The captcha check is repeated after a wrong password, since the passport may now ask
            // for a captcha that it did not need before.
            accountTools_->checkAuthCodeWith(typedName, "");
            toastInWindow(accounts::kWrongNameOrPasswordKey);
            resetAuthCodeImage();
            break;
        case accounts::kCodeNoSuchUser:
            toastInWindow(accounts::kNoSuchUserKey);
            resetAuthCodeImage();
            break;
        default:
            accountTools_->checkAuthCodeWith(typedName, "");
            toastInWindow(accounts::kLoginFailedKey);
            resetAuthCodeImage();
            break;
    }
    if (isShowHud_) {
        // The overlay and the lock stay for another half second after the answer. After a sign-in
        // the screen may be gone by then, so the weak reference turns the call into nothing.
        RunLoop::main().after(
            kHudHideDelay,
            [weak = weakFromThis<LoginViewController>()] {
                if (auto self = weak.lock()) self->hideHUD();
            },
            this);
    }
}

bool LoginViewController::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

}  // namespace tavo
