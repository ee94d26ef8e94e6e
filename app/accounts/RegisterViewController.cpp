/*
 * Runs the registration form: it checks fields as the user leaves them, sends the whole form to
 * the shared account tools and stores the new account when the answer accepts it. Field tags tie
 * everything together, since each one selects a text field, its warning label and a scroll offset.
 * Warnings push the views below them down and pull them back when removed. Submitting checks the
 * form again from scratch, whatever warnings are showing. The tools answer through
 * registerNameAvailable() and registerResult(), which arrive only while this screen is their
 * delegate.
 */
#include "app/accounts/RegisterViewController.h"

#include "app/accounts/CaptchaPicture.h"
#include "app/accounts/FormLook.h"
#include "app/accounts/LoginKeys.h"
#include "app/accounts/ModalScreen.h"
#include "app/accounts/PassportAnswer.h"
#include "app/accounts/ScreenActions.h"
#include "app/accounts/TextVerify.h"
#include "app/kit/AppContext.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Application.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kAnimation = 0.3;
constexpr double kWarningGap = 7;
// Content size during editing, set together with the scroll offset so that the lower fields have
// room to move up.
constexpr Size kEditingContent{320, 640};

// How far the form scrolls for the field being edited, by tag.
double offsetForTag(int tag) {
    switch (tag) {
        case RegisterViewController::kPasswordTag: return 70;
        case RegisterViewController::kConfirmationTag: return 140;
        case RegisterViewController::kCaptchaTag: return 190;
        // The name and nickname fields fall here: editing them scrolls the form to its top.
        default: return 0;
    }
}

}  // namespace

RegisterViewController::RegisterViewController() : VQBaseViewController("RegisterViewController") {
    outlets().bind("contentView", contentView_);
    outlets().bind("userNameView", userNameView_);
    outlets().bind("nickView", nickView_);
    outlets().bind("passwordView", passwordView_);
    outlets().bind("ensurePasswordView", ensurePasswordView_);
    outlets().bind("icodeInputView", icodeInputView_);
    outlets().bind("icodeView", icodeView_);
    outlets().bind("changeIcodeButton", changeIcodeButton_);
    outlets().bind("checkBox", checkBox_);
    outlets().bind("registerButton", registerButton_);
    outlets().bind("agreementButton", agreementButton_);
    outlets().bind("backButton", backButton_);
    using Self = RegisterViewController;
    bindScreenAction(outlets(), this, "registerAccount:", &Self::registerAccount);
    bindScreenAction(outlets(), this, "changeIcode:", &Self::changeIcode);
    bindScreenAction(outlets(), this, "OnCheckBoxClicked:", &Self::OnCheckBoxClicked);
    bindScreenAction(outlets(), this, "showAgreement:", &Self::showAgreement);
    bindScreenAction(outlets(), this, "back:", &Self::back);
}

// The flag is ignored; both constructors set up the same screen.
RegisterViewController::RegisterViewController(bool) : RegisterViewController() {}

// Returns the first problem only, going through the form from the name down to the agreement, so
// the user sees one message at a time.
std::optional<std::string_view> RegisterViewController::formProblem(const Form& form) {
    if (TextVerify::isEmptyOrSingleBlank(form.name)) return accounts::kNameEmpty;
    if (form.nick.empty()) return accounts::kNickEmpty;
    // The limit itself is already too long: with a limit of 10, nine units pass and ten do not.
    // Length is counted in UTF-16 units, so a character outside the basic plane, such as most
    // emoji, counts as two.
    if (utf16Length(form.nick) >= accounts::kNickLimit) return accounts::kNickTooLong;
    // Catches a nickname made only of blanks, which the emptiness test above lets through.
    if (trimmed(form.nick).empty()) return accounts::kNickBlank;
    if (TextVerify::isEmptyOrSingleBlank(form.password)) return accounts::kPasswordEmpty;
    if (!Tools::isMacthString(form.password)) return accounts::kPasswordLength;
    if (form.confirmation != form.password) return accounts::kPasswordsDiffer;
    if (TextVerify::isEmptyOrSingleBlank(form.captcha)) return accounts::kCaptchaEmpty;
    if (!form.agreed) return accounts::kAgreementOff;
    return std::nullopt;
}

// Uses the same limits as formProblem() but other wording, for the label under the field. The
// length test comes first, so an overlong run of blanks is reported as too long, not as blank.
std::optional<std::string_view> RegisterViewController::nickWarning(const std::string& nick) {
    if (utf16Length(nick) >= accounts::kNickLimit) return accounts::kWarnNickTooLong;
    if (nick.empty()) return accounts::kWarnNickEmpty;
    if (trimmed(nick).empty()) return accounts::kWarnNickBlank;
    return std::nullopt;
}

// The free answer must match exactly, while the taken answer needs only its prefix and may carry
// more text after it. Whatever fits neither is shown as a bad name.
std::optional<std::string_view> RegisterViewController::nameCheckWarning(const std::string& answer) {
    if (answer == accounts::kNameFree) return std::nullopt;
    if (hasPrefix(answer, accounts::kNameTakenPrefix)) return accounts::kWarnNameTaken;
    return accounts::kWarnBadName;
}

void RegisterViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    auto& application = Application::shared();
    application.setStatusBarHidden(false, true);
    application.setStatusBarStyle(StatusBarStyle::BlackOpaque);
    // The agreement starts out accepted, and it returns to that state whenever the view is loaded
    // again.
    isCheckBoxOn_ = true;
    if (contentView_) {
        contentView_->setShowsVerticalScrollIndicator(false);
        // Content as large as the frame leaves nothing to scroll until a field is edited or a
        // warning adds height.
        contentView_->setContentSize(contentView_->frame().size);
    }
    if (userNameView_) userNameView_->setBorderStyle(TextBorderStyle::None);
    const auto fieldPicture = formFieldBackground();
    for (const auto& field : {nickView_, passwordView_, ensurePasswordView_, icodeInputView_}) {
        if (!field) continue;
        field->setBackground(fieldPicture);
        field->setBorderStyle(TextBorderStyle::None);
    }
    for (const auto& field : {userNameView_, nickView_, passwordView_, ensurePasswordView_, icodeInputView_})
        if (field) field->setDelegate(weakFromThis<RegisterViewController>());
    // The warning labels are made here but stay outside the view tree until needed. The tag is
    // their state: kHiddenWarningTag means not shown, and a shown label carries the tag of its
    // field. Without it set here, the first warning would be treated as already on screen and
    // never inserted.
    for (auto* label : {&nameInvalidLabel_, &nickInvalidLabel_, &pwdInvalidLabel_, &pwdNotSameLabel_}) {
        *label = make<Label>(Rect{});
        (*label)->setTextColor(Color::rgb255(249, 126, 118));
        (*label)->setFont(Font::systemFont(12));
        (*label)->setBackgroundColor(Color::clear());
        (*label)->setTag(kHiddenWarningTag);
    }
    changeIcode();
}

void RegisterViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // The tools are shared, so the delegate is claimed on each appearance and given up on
    // disappearance. This must happen before any field ends editing, because the name check and
    // the submit use accountTools_ without testing it.
    accountTools_ = AccountTools::sharedAccountTools();
    accountTools_->setDelegate(weakFromThis<RegisterViewController>());
}

void RegisterViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (accountTools_) accountTools_->setDelegate({});
}

void RegisterViewController::viewDidUnload() {
    VQBaseViewController::viewDidUnload();
    // Releases the outlets so the unloaded views can go. Code that may run afterwards tests them
    // for null, and the warning labels are replaced by the next viewDidLoad().
    for (auto* field : {&userNameView_, &nickView_, &passwordView_, &ensurePasswordView_, &icodeInputView_})
        field->reset();
    for (auto* button : {&changeIcodeButton_, &checkBox_, &registerButton_, &agreementButton_, &backButton_})
        button->reset();
    contentView_.reset();
    icodeView_.reset();
}

std::shared_ptr<TextField> RegisterViewController::fieldWithTag(int tag) const {
    switch (tag) {
        case kNameTag: return userNameView_;
        case kNickTag: return nickView_;
        case kPasswordTag: return passwordView_;
        case kConfirmationTag: return ensurePasswordView_;
        case kCaptchaTag: return icodeInputView_;
        default: return nullptr;
    }
}

std::shared_ptr<Label> RegisterViewController::warningLabel(int tag) const {
    switch (tag) {
        case kNameTag: return nameInvalidLabel_;
        case kNickTag: return nickInvalidLabel_;
        case kPasswordTag: return pwdInvalidLabel_;
        case kConfirmationTag: return pwdNotSameLabel_;
        // The captcha field has no label, so asking for a warning on it has no effect; its
        // emptiness is reported on submit.
        default: return nullptr;
    }
}

RegisterViewController::Form RegisterViewController::form() const {
    // A field that is not loaded reads as empty text, which formProblem() then refuses like one
    // left blank.
    auto text = [](const std::shared_ptr<TextField>& field) { return field ? field->text() : std::string(); };
    return Form{text(userNameView_),       text(nickView_),       text(passwordView_),
                text(ensurePasswordView_), text(icodeInputView_), isCheckBoxOn_};
}

void RegisterViewController::changeIcode() { CaptchaPicture::load(icodeView_, accounts::kRegisterCaptchaKind); }

void RegisterViewController::textFieldDidBeginEditing(TextField& field) {
    const auto label = warningLabel(field.tag());
    // The field's old warning goes before the scroll, because removing it changes the content size
    // and animateView() then sets the size for editing.
    if (label && label->tag() != kHiddenWarningTag) removeWarningLabel(field.tag());
    animateView(field.tag());
}

void RegisterViewController::animateView(int tag) {
    if (!contentView_) return;
    View::animate(kAnimation, [this, tag] {
        contentView_->setContentOffset({0, offsetForTag(tag)});
        contentView_->setContentSize(kEditingContent);
    });
}

void RegisterViewController::textFieldDidEndEditing(TextField& field) {
    const std::string& text = field.text();
    switch (field.tag()) {
        case kNameTag:
            // The check answers later through registerNameAvailable(); an empty name needs no
            // request and is warned about at once.
            if (!text.empty())
                accountTools_->checkRegisterNameAvailable(text);
            else
                showWarning(kNameTag, accounts::kWarnBadName);
            break;
        case kPasswordTag:
            // An empty password gets no warning here; formProblem() reports it on submit.
            if (text.empty()) break;
            if (!Tools::isMacthString(text)) {
                showWarning(kPasswordTag, accounts::kWarnPasswordLength);
            } else if (pwdNotSameLabel_->tag() != kHiddenWarningTag && ensurePasswordView_ &&
                       ensurePasswordView_->text() == text) {
                removeWarningLabel(kConfirmationTag);
            }
            break;
        case kConfirmationTag:
            // The comparison is made even when both are empty, and two empty texts count as equal,
            // so no warning appears then.
            if (!passwordView_ || text != passwordView_->text())
                showWarning(kConfirmationTag, accounts::kWarnPasswordsDiffer);
            break;
        case kNickTag:
            if (auto warning = nickWarning(text)) showWarning(kNickTag, *warning);
            break;
        default: break;
    }
}

bool RegisterViewController::textFieldShouldReturn(TextField&) {
    // Return submits the form from whichever field it is pressed in, instead of moving to the next
    // one.
    registerAccount();
    return true;
}

void RegisterViewController::registerNameAvailable(const std::string& answer) {
    if (auto warning = nameCheckWarning(answer)) showWarning(kNameTag, *warning);
}

void RegisterViewController::showWarning(int tag, std::string_view text) {
    // A second warning for the same field (two name checks on their way) only changes the
    // text: the form must not move twice.
    const auto label = warningLabel(tag);
    if (label && label->tag() != kHiddenWarningTag) {
        label->setText(std::string(text));
        return;
    }
    insertWarningView(tag, text);
}

void RegisterViewController::moveViewsBelow(double top, double dy) {
    if (!contentView_) return;
    const auto views = contentView_->subviews();
    // The list is captured by reference, so the block has to run before this method returns;
    // deferring it would leave a dangling reference.
    View::animate(kAnimation, [&views, top, dy] {
        for (const auto& view : views) {
            Rect frame = view->frame();
            // The comparison is strict, so the field itself stays in place along with anything
            // level with it. With top at 100, a view at 100 stays and one at 150 moves by dy.
            if (frame.y() > top) view->setFrame({frame.x(), frame.y() + dy, frame.width(), frame.height()});
        }
    });
}

void RegisterViewController::insertWarningView(int tag, std::string_view text) {
    const auto field = fieldWithTag(tag);
    const auto label = warningLabel(tag);
    if (!field || !label || !contentView_) return;
    const Rect frame = field->frame();
    // The views move before the label is added, otherwise the label would be among those pushed
    // down. The content then grows by the same amount, so the last views can still be reached.
    moveViewsBelow(frame.y(), kWarningShift);
    label->setTag(tag);
    label->setFrame({frame.x(), frame.y() + frame.height() + kWarningGap, frame.width(), kWarningShift});
    label->setText(std::string(text));
    contentView_->addSubview(label);
    Size content = contentView_->contentSize();
    contentView_->setContentSize({content.width, content.height + kWarningShift});
}

void RegisterViewController::removeWarningLabel(int tag) {
    const auto field = fieldWithTag(tag);
    const auto label = warningLabel(tag);
    if (!field || !label || !contentView_) return;
    // Uses the same threshold as the insertion with the opposite sign, so the views below return
    // to where they were. The label still counts as one of them and moves too, which does not
    // matter as it is removed next.
    moveViewsBelow(field->frame().y(), -kWarningShift);
    label->removeFromSuperview();
    label->setTag(kHiddenWarningTag);
    Size content = contentView_->contentSize();
    contentView_->setContentSize({content.width, content.height - kWarningShift});
}

void RegisterViewController::textFieldResignFirst() {
    for (const auto& field : {userNameView_, nickView_, passwordView_, ensurePasswordView_, icodeInputView_})
        if (field) field->resignFirstResponder();
    if (!contentView_) return;
    // Undoes what animateView() set for editing: the form goes back to its top and the content to
    // the size of the frame.
    contentView_->setContentOffset({0, 0});
    contentView_->setContentSize(contentView_->frame().size);
}

void RegisterViewController::registerAccount() {
    textFieldResignFirst();
    const Form typed = form();
    // A refused form stops here with a message; no request is sent and the button stays usable.
    if (auto problem = formProblem(typed)) {
        Tools::showToastInWindow(*problem);
        return;
    }
    accountTools_->registerAccount(typed.name, typed.nick, typed.password, typed.captcha);
    // The button stays off while the request is under way; registerResult() turns it on again.
    if (registerButton_) registerButton_->setEnabled(false);
}

void RegisterViewController::registerResult(const Value& answer) {
    // Done before the answer is examined, so the user can try again after a refusal or an
    // unreadable answer too.
    if (registerButton_) registerButton_->setEnabled(true);
    const auto code = passportCode(answer);
    if (!code) {
        // The form stays with what the user typed, so a second try needs no retyping.
        Tools::showToastInWindow(accounts::kServerFault);
        return;
    }
    if (*code == accounts::kCodeSignedIn) {
        Tools::showToastInWindow(accounts::kRegistered);
        const Dictionary& fields = answer.dictionary();
        if (fields.contains(keys::kUserId))
            StorageTools::saveValueWithKey(accounts::kUserInputId, fields.get(keys::kUserId));
        // Only values the answer names are written; a missing key leaves what storage held before.
        for (std::string_view key : {keys::kUserId, keys::kNickname, keys::kFaceUrl})
            if (fields.contains(key)) StorageTools::saveValueWithKey(key, fields.get(key));
        // The user name comes from the form, not from the answer, so the field must still hold
        // what was submitted.
        StorageTools::saveValueWithKey(keys::kUserName, Value(userNameView_ ? userNameView_->text() : std::string()));
        if (fields.contains(keys::kUserHex)) StorageTools::saveValueWithKey(keys::kUserHex, fields.get(keys::kUserHex));
        StorageTools::saveValueWithKey(keys::kLoginTime,
                                       Value(static_cast<std::int64_t>(Date::now().timeIntervalSince1970)));
        // Posted after everything is stored, so observers that read storage on this notice find
        // the new account there.
        NotificationCenter::defaultCenter().post(std::string(accounts::kLoginSuccessNotification));
        leave();
        return;
    }
    // Only a wrong captcha brings a new picture; after other refusals the current one stays, and
    // the server's own message is shown in either case.
    if (*code == accounts::kCodeWrongCaptcha) changeIcode();
    Tools::showToastInWindow(answer["message"].stringValue());
}

void RegisterViewController::showAgreement() {
    textFieldResignFirst();
    auto app = AppContext::shared();
    // Without an application context or a stack there is nowhere to present the page, so the tap
    // only ends editing.
    if (!app || !app->stack()) return;
    auto browser = make<VQWebViewViewController>();
    browser->setType(VQWebViewViewController::kUsageAgreement);
    browser->setUrl(ServiceHosts::web() + std::string(accounts::kAgreementPath));
    app->presentOnStack(browser, sharedFromThis<RegisterViewController>());
}

void RegisterViewController::OnCheckBoxClicked() {
    isCheckBoxOn_ = !isCheckBoxOn_;
    // The flag alone decides whether the form counts as agreed; the picture merely follows it.
    if (checkBox_) checkBox_->setBackgroundImage(imageNamed(isCheckBoxOn_ ? "ic_agree_pressed" : "ic_agree_normal"));
}

void RegisterViewController::back() {
    textFieldResignFirst();
    // The form is hidden before the animated dismissal begins, so its fields are not visible while
    // the screen leaves.
    if (contentView_) contentView_->setHidden(true);
    leave();
}

void RegisterViewController::leave() { dismissFromModalStack(*this, true); }

}  // namespace tavo
