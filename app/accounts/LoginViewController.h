#pragma once
// The modal sign-in screen every part of the client opens when an action needs a signed-in
// user: a site account of the passport (with a captcha when the passport asks for one), a
// QQ or microblog identity bound to a site account through the bridge, or the way on to
// registration. It returns nothing to its opener; it posts "LoginSuccess" after a sign-in
// and "LoginCancel" when the user closes it. The view comes from the interface file
// "LoginViewController". Portrait only; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/accounts/ThirdSDKManagerDelegate.h"
#include "app/kit/VQBaseViewController.h"
#include "app/services/AccountTools.h"
#include "app/services/AccountToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace tavo {

class LoginViewController : public VQBaseViewController,
                            public AccountToolsDelegate,
                            public ThirdSDKManagerDelegate,
                            public platform::TextFieldDelegate {
    TAVO_OBJECT(LoginViewController, VQBaseViewController)
public:
    LoginViewController();

    // The opening convention of every opener: a new screen on the application's modal
    // stack, presented with animation from the root navigation controller. Null when the
    // application has no root navigation yet.
    static std::shared_ptr<LoginViewController> presentLogin();

    // The localisation key of the first sign-in check that fails, in their order (no
    // network, name and password empty, name empty, password empty); none when the form
    // can be sent.
    static std::optional<std::string_view> signInProblem(bool networkAvailable, const platform::TextField& name,
                                                         const platform::TextField& password);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;
    std::shared_ptr<platform::Control> backControl() override { return backButton_; }

    void initUI();
    // Button actions.
    void clickWithLoginButton();
    void clickWithQQButton();
    void clickWithSinaButton();
    void clickWithRegisterButton();
    void clickWithChangeAuthCodeButton() { resetAuthCodeImage(); }
    // The close button passes itself; the screen closing itself after a sign-in passes
    // nothing, and only a sender posts "LoginCancel".
    void dismissVC(const platform::View* sender);

    void showAuthCodeRow();
    void resetAuthCodeImage();
    void showHUD(const std::string& text);
    void hideHUD();
    void showMessage(std::string_view text);

    // AccountToolsDelegate and ThirdSDKManagerDelegate: a sign-in or binding answer.
    void isShowAuthCode(const std::string& answer) override;
    void loginSuccess(const platform::Value& answer) override;
    void thirdSDKLoginSuccess() override;
    // TextFieldDelegate
    bool textFieldShouldReturn(platform::TextField& field) override;

    // Outlets of the interface file; owned by the view.
    const std::shared_ptr<platform::ScrollView>& bgScorllView() const { return bgScorllView_; }
    const std::shared_ptr<platform::TextField>& userNameField() const { return userNameField_; }
    const std::shared_ptr<platform::TextField>& pwdField() const { return pwdField_; }
    const std::shared_ptr<platform::TextField>& authCode() const { return authCode_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::View>& authCodeView() const { return authCodeView_; }
    const std::shared_ptr<platform::View>& loginView() const { return loginView_; }
    const std::shared_ptr<platform::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<platform::Button>& registButton() const { return registButton_; }
    bool isGotoRegister() const { return isGotoRegister_; }
    bool isShowHud() const { return isShowHud_; }

private:
    void endEditing();
    void setButtonsTakeTouches(bool take);
    void toastInWindow(std::string_view key, double duration = 2.5);

    std::shared_ptr<platform::ScrollView> bgScorllView_;
    std::shared_ptr<platform::TextField> userNameField_;
    std::shared_ptr<platform::TextField> pwdField_;
    std::shared_ptr<platform::TextField> authCode_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::View> authCodeView_;
    std::shared_ptr<platform::View> loginView_;
    std::shared_ptr<platform::Button> loginButton_;
    std::shared_ptr<platform::Button> qqLoginButton_;
    std::shared_ptr<platform::Button> sinaLoginButton_;
    std::shared_ptr<platform::Button> registButton_;
    std::shared_ptr<platform::Button> backButton_;

    std::shared_ptr<AccountTools> accountTools_;    // the shared sign-in client
    std::weak_ptr<platform::ProgressOverlay> hud_;  // the overlay shown, owned by its view
    bool isGotoRegister_ = false;                   // the registration screen opened from here is up
    bool isShowHud_ = false;
};

}  // namespace tavo
