#pragma once
// Creates a site account on the passport: account name, nickname, password twice, captcha
// and agreement to the usage terms. Fields are checked as the user leaves them (warnings
// under the fields) and again, in a fixed order, when the form is sent. A registration
// signs the user in at once and posts "LoginSuccess". A server that fails keeps the form
// open with what the user typed. The view comes from the interface file
// "RegisterViewController". Portrait only; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/VQBaseViewController.h"
#include "app/services/AccountTools.h"
#include "app/services/AccountToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace tavo {

class RegisterViewController : public VQBaseViewController,
                               public AccountToolsDelegate,
                               public platform::TextFieldDelegate {
    TAVO_OBJECT(RegisterViewController, VQBaseViewController)
public:
    // Field tags the screen relies on.
    static constexpr int kNameTag = 1;
    static constexpr int kNickTag = 2;
    static constexpr int kPasswordTag = 3;
    static constexpr int kConfirmationTag = 4;
    static constexpr int kCaptchaTag = 5;
    static constexpr int kHiddenWarningTag = -1;
    static constexpr double kWarningShift = 20;

    RegisterViewController();
    // The login screen's way in; the flag changes nothing.
    explicit RegisterViewController(bool flag);

    struct Form {
        std::string name, nick, password, confirmation, captcha;
        bool agreed = true;
    };
    // The message of the first check that fails, in the order they run; none when the
    // form can be sent.
    static std::optional<std::string_view> formProblem(const Form& form);
    // The inline warning for a field just left (no name check here: that asks the
    // passport); none when the field is fine.
    static std::optional<std::string_view> nickWarning(const std::string& nick);
    static std::optional<std::string_view> nameCheckWarning(const std::string& answer);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    std::shared_ptr<platform::Control> backControl() override { return backButton_; }

    // Button actions.
    void registerAccount();
    void changeIcode();
    void OnCheckBoxClicked();
    void showAgreement();
    void back();

    // TextFieldDelegate
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    // AccountToolsDelegate
    void registerNameAvailable(const std::string& answer) override;
    void registerResult(const platform::Value& answer) override;

    void insertWarningView(int tag, std::string_view text);
    void removeWarningLabel(int tag);
    void animateView(int tag);
    void textFieldResignFirst();

    const std::shared_ptr<platform::ScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<platform::TextField>& userNameView() const { return userNameView_; }
    const std::shared_ptr<platform::TextField>& nickView() const { return nickView_; }
    const std::shared_ptr<platform::TextField>& passwordView() const { return passwordView_; }
    const std::shared_ptr<platform::TextField>& ensurePasswordView() const { return ensurePasswordView_; }
    const std::shared_ptr<platform::TextField>& icodeInputView() const { return icodeInputView_; }
    const std::shared_ptr<platform::ImageView>& icodeView() const { return icodeView_; }
    const std::shared_ptr<platform::Button>& registerButton() const { return registerButton_; }
    const std::shared_ptr<platform::Button>& checkBox() const { return checkBox_; }
    // The warning label of a field tag (1 to 4), null for others.
    std::shared_ptr<platform::Label> warningLabel(int tag) const;
    bool isCheckBoxOn() const { return isCheckBoxOn_; }

private:
    std::shared_ptr<platform::TextField> fieldWithTag(int tag) const;
    void showWarning(int tag, std::string_view text);
    // Moves every view of the form whose top lies below `top` by `dy`, animated.
    void moveViewsBelow(double top, double dy);
    Form form() const;
    void leave();

    std::shared_ptr<platform::ScrollView> contentView_;
    std::shared_ptr<platform::TextField> userNameView_;
    std::shared_ptr<platform::TextField> nickView_;
    std::shared_ptr<platform::TextField> passwordView_;
    std::shared_ptr<platform::TextField> ensurePasswordView_;
    std::shared_ptr<platform::TextField> icodeInputView_;
    std::shared_ptr<platform::ImageView> icodeView_;
    std::shared_ptr<platform::Button> changeIcodeButton_;
    std::shared_ptr<platform::Button> checkBox_;
    std::shared_ptr<platform::Button> registerButton_;
    std::shared_ptr<platform::Button> agreementButton_;
    std::shared_ptr<platform::Button> backButton_;

    std::shared_ptr<AccountTools> accountTools_;
    bool isCheckBoxOn_ = true;
    std::shared_ptr<platform::Label> nameInvalidLabel_;
    std::shared_ptr<platform::Label> nickInvalidLabel_;
    std::shared_ptr<platform::Label> pwdInvalidLabel_;
    std::shared_ptr<platform::Label> pwdNotSameLabel_;
};

}  // namespace tavo
