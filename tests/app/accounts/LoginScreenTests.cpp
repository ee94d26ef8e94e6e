// The login screen against the stand-in passport: the form's checks in their order, the
// answers of a sign-in, the captcha row, the notifications, closing while a sign-in is on
// its way, and the way to registration and back.
#include <gtest/gtest.h>

#include "app/services/AccountTools.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/app/accounts/AccountScreenWorld.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::TextField;

TEST(LoginChecks, TheFirstFailingCheckNamesItsMessage) {
    struct Case {
        bool network;
        const char* name;
        const char* password;
        const char* key;  // "" when the form can be sent
    };
    // The rows fix the order: network, then both fields empty, then the name, then the password.
    // The first row has three faults and must report the network. Blanks and line ends alone count
    // as empty, so "   " with "\n" gives no_name_psw, while " x " passes because something is left
    // between its blanks.
    const Case cases[] = {
        {false, "", "", "network_warning"},   {false, "demo", "demo1234", "network_warning"},
        {true, "", "", "no_name_psw"},        {true, "   ", "\n", "no_name_psw"},
        {true, " \n", "demo1234", "no_name"}, {true, "demo", "  ", "no_psw"},
        {true, "demo", "demo1234", ""},       {true, " demo ", " x ", ""},
    };
    for (const auto& c : cases) {
        TextField name, password;
        name.setText(c.name);
        password.setText(c.password);
        const auto problem = LoginViewController::signInProblem(c.network, name, password);
        // A missing problem becomes the empty string, which is how the table marks a form that can
        // be sent. The string_view makes this a comparison of characters, not of pointers.
        EXPECT_EQ(problem.value_or(""), std::string_view(c.key))
            << "name '" << c.name << "' password '" << c.password << "'";
    }
}

class LoginScreenTest : public AccountScreenTest {
protected:
    void fill(const std::string& name, const std::string& password) {
        screen_->userNameField()->setText(name);
        screen_->pwdField()->setText(password);
    }
    // Sends the form and waits for the passport's answer to be handled.
    void signIn(const std::string& name, const std::string& password) {
        fill(name, password);
        // Counted before the click, so that a toast raised inside the click itself also ends the
        // wait.
        const std::size_t before = toasts_.size();
        screen_->clickWithLoginButton();
        // A fatal assertion returns only from the function it stands in, so after a timeout the
        // calling test still runs on.
        ASSERT_TRUE(waitFor([&] { return toasts_.size() > before; }));
    }
    // Each test opens the screen itself instead of SetUp doing it, because some must first store a
    // name or switch the network off.
    std::shared_ptr<LoginViewController> screen_;
};

TEST_F(LoginScreenTest, AWrongPasswordShowsThePassportsMessageAndTheRightOneSignsInAndCloses) {
    // No password is given here; the sign-in with right123 further down relies on the one
    // newAccount then uses.
    const std::string account = newAccount("login");
    screen_ = openLogin();
    ASSERT_TRUE(screen_ && onScreen(*screen_));

    signIn(account, "wrong999");
    EXPECT_EQ(toasts_.back(), "用户名或密码错误");
    // The registration button is off while a sign-in is on its way, so finding it on shows that
    // the refusal released the form.
    EXPECT_TRUE(screen_->registButton()->isEnabled());
    EXPECT_TRUE(onScreen(*screen_));
    // The captcha-state check asks about the name as typed.
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_needed") > 0; }));
    EXPECT_EQ(server_->requestLog().entriesOfType("captcha_needed").back().query.get("email").text(), account);
    advance(1);
    EXPECT_FALSE(screen_->isShowHud());

    // Blanks around the name go; the remembered name keeps them.
    signIn(" " + account + " ", "right123");
    EXPECT_EQ(toasts_.back(), "登录成功");
    EXPECT_TRUE(AccountTools::isLogin());
    EXPECT_EQ(stored("userInputID"), " " + account + " ");
    // The whole list is compared: the refused attempt before must have posted nothing, and the
    // success must have posted once.
    EXPECT_EQ(posted_, std::vector<std::string>{"LoginSuccess"});
    advance(1);
    EXPECT_FALSE(screen_->presentingViewController());
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
}

TEST_F(LoginScreenTest, AnUnknownAccountIsNamedAndChecksNoCaptchaState) {
    screen_ = openLogin();
    const std::size_t checks = requestsOfType("captcha_needed");
    const std::size_t pictures = requestsOfType("captcha_picture");
    signIn(freshName("nobody_here"), "whatever1");
    EXPECT_EQ(toasts_.back(), "用户不存在");
    // The new picture is the sign that the refusal has been dealt with. Only after it does the
    // unchanged count of captcha-state checks below mean anything.
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_picture") > pictures; }));
    EXPECT_EQ(requestsOfType("captcha_needed"), checks);
    EXPECT_TRUE(screen_->authCodeView()->isHidden());
}

TEST_F(LoginScreenTest, AfterRepeatedFailuresTheCaptchaRowShowsAndItsCodeSignsIn) {
    const std::string account = newAccount("captcha");
    screen_ = openLogin();
    const double loginViewTop = screen_->loginView()->frame().y();
    // Each signIn waits for its own toast, so the three refusals come one after another and are
    // counted as three.
    for (int attempt = 0; attempt < 3; ++attempt) signIn(account, "wrong999");
    // The third failure's captcha-state check answers that a captcha is needed.
    ASSERT_TRUE(waitFor([&] { return !screen_->authCodeView()->isHidden(); }));
    // Showing the row pushes the login block down to make room. The exact place and the direction
    // are checked apart, so a new layout number does not hide a move the wrong way.
    EXPECT_EQ(screen_->loginView()->frame().y(), 153);
    EXPECT_GT(screen_->loginView()->frame().y(), loginViewTop);
    EXPECT_EQ(screen_->bgScorllView()->contentSize().height, 480);

    // Without the captcha the passport refuses and the row stays.
    signIn(account, "right123");
    EXPECT_EQ(toasts_.back(), "请输入正确的验证码");
    EXPECT_FALSE(screen_->authCodeView()->isHidden());

    // Each reload asks for a new picture.
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_picture") > 0; }));
    // At least one picture has been logged by now and the reload adds another. The index size() -
    // 2 below needs those two entries; with a single one the unsigned subtraction would wrap
    // round.
    const std::size_t pictures = requestsOfType("captcha_picture");
    screen_->clickWithChangeAuthCodeButton();
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_picture") > pictures; }));
    const auto records = server_->requestLog().entriesOfType("captcha_picture");
    EXPECT_EQ(records.back().query.get("t").text(), "Tavo_login");
    EXPECT_NE(records.back().query.get("rnd"), records[records.size() - 2].query.get("rnd"));

    // The code is read only after the reload, since an earlier one would belong to a picture that
    // has been replaced. signIn leaves this field alone, so it can be set beforehand.
    screen_->authCode()->setText(server_->site().captchas().lastCode());
    signIn(account, "right123");
    EXPECT_EQ(toasts_.back(), "登录成功");
    // Four refused sign-ins came before this one, and none of them may have posted a notification.
    EXPECT_EQ(posted_, std::vector<std::string>{"LoginSuccess"});
}

TEST_F(LoginScreenTest, ARememberedNameIsShownAndItsCaptchaStateAsked) {
    const std::string account = newAccount("remember");
    StorageTools::saveValueWithKey("userInputID", platform::Value(account));
    const std::size_t checks = requestsOfType("captcha_needed");
    screen_ = openLogin();
    EXPECT_EQ(screen_->userNameField()->text(), account);
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_needed") > checks; }));
    // A captcha-state answer other than the one asking for a captcha changes nothing.
    screen_->isShowAuthCode("loginForm.checkUserSafeStatusResult(true)");
    // This text differs from a plain (false) answer only by the blank at its end and must still
    // leave the row hidden. The answer is thus matched as a whole; a search for "false" would fail
    // here.
    screen_->isShowAuthCode("loginForm.checkUserSafeStatusResult(false) ");
    EXPECT_TRUE(screen_->authCodeView()->isHidden());
}

TEST_F(LoginScreenTest, TheNameInTheCaptchaStateAddressIsPercentEncoded) {
    // Left unencoded, the email would end at the ampersand, the next part would be read as another
    // callback parameter, and the hash would cut off the rest as a fragment.
    const std::string name = "a b&callback=evil#x";
    StorageTools::saveValueWithKey("userInputID", platform::Value(name));
    screen_ = openLogin();
    ASSERT_TRUE(waitFor([&] {
        for (const auto& record : server_->requestLog().entriesOfType("captcha_needed"))
            if (record.query.get("email").text() == name) return true;
        return false;
    }));
    // The wait above has found a record with this name, so the check in the loop runs at least
    // once.
    for (const auto& record : server_->requestLog().entriesOfType("captcha_needed")) {
        if (record.query.get("email").text() == name) {
            EXPECT_EQ(record.query.get("callback").text(), "loginForm.checkUserSafeStatusResult");
        }
    }
}

TEST_F(LoginScreenTest, AnEmptyRememberedNameAsksNothing) {
    StorageTools::saveValueWithKey("userInputID", platform::Value(""));
    const std::size_t checks = requestsOfType("captcha_needed");
    screen_ = openLogin();
    EXPECT_EQ(screen_->userNameField()->text(), "");
    // A request that must not happen cannot be waited for. Time is moved on and running transfers
    // are let finish before the count is compared.
    advance(1);
    settleTransfers();
    EXPECT_EQ(requestsOfType("captcha_needed"), checks);
}

TEST_F(LoginScreenTest, TheCloseButtonPostsLoginCancelAndDropsThePendingSignIn) {
    const std::string account = newAccount("cancel");
    screen_ = openLogin();
    fill(account, "right123");
    // The button is pressed directly because signIn would wait for the answer, and this test needs
    // the request still pending when the screen closes.
    screen_->clickWithLoginButton();
    EXPECT_TRUE(screen_->isShowHud());
    EXPECT_FALSE(screen_->registButton()->isEnabled());
    screen_->dismissVC(screen_->registButton().get());
    EXPECT_EQ(posted_, std::vector<std::string>{"LoginCancel"});
    // Whatever the passport answers, nobody hears it.
    settleTransfers();
    // The name and password are right, so an answer that was still heard would add LoginSuccess
    // here and a toast below.
    EXPECT_EQ(posted_, std::vector<std::string>{"LoginCancel"});
    EXPECT_TRUE(toasts_.empty());
    advance(1);
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
}

TEST_F(LoginScreenTest, WithoutANetworkNothingIsSent) {
    setReachability(0);
    screen_ = openLogin();
    const std::size_t signIns = requestsOfType("signin");
    fill("demo", "demo1234");
    screen_->clickWithLoginButton();
    screen_->clickWithQQButton();
    // Two presses give two equal toasts: the QQ button checks the network as the form does.
    EXPECT_EQ(toasts_, (std::vector<std::string>{"网络不可用，请检查网络设置", "网络不可用，请检查网络设置"}));
    EXPECT_FALSE(screen_->isShowHud());
    EXPECT_EQ(requestsOfType("signin"), signIns);
}

TEST_F(LoginScreenTest, AnswersWithoutAUsableCodeFreeTheForm) {
    screen_ = openLogin();
    // This brings the screen into its waiting state without a filled form, so that made-up answers
    // can be handed straight to loginSuccess.
    screen_->thirdSDKLoginSuccess();
    EXPECT_TRUE(screen_->isShowHud());
    EXPECT_FALSE(screen_->registButton()->isEnabled());
    EXPECT_EQ(platform::ProgressOverlay::forView(*screen_->bgScorllView())->labelText(), "正在登录，请稍后...");

    // Not a dictionary: the form is usable again at once.
    screen_->loginSuccess(platform::Value("<html>"));
    EXPECT_TRUE(screen_->registButton()->isEnabled());
    EXPECT_FALSE(screen_->isShowHud());
    EXPECT_TRUE(toasts_.empty());

    // A dictionary without a number code counts as a failure.
    screen_->loginSuccess(platform::Value(platform::Dictionary{{"code", platform::Value::null()}}));
    EXPECT_EQ(toasts_.back(), "登录失败，请稍后再试");
    EXPECT_TRUE(posted_.empty());
}

TEST_F(LoginScreenTest, RegisteringFromTheLoginScreenClosesBothAtOnce) {
    screen_ = openLogin();
    screen_->clickWithRegisterButton();
    advance(1);
    // The cast gives null when some other screen is on top, so the assertion below also proves
    // which screen was opened.
    auto registration = std::dynamic_pointer_cast<RegisterViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(registration);
    EXPECT_TRUE(screen_->isGotoRegister());

    // Back without registering: the login screen works as before.
    registration->back();
    advance(1);
    EXPECT_FALSE(screen_->isGotoRegister());
    EXPECT_TRUE(onScreen(*screen_));
    const std::string account = newAccount("after");
    // A refusal is enough to show that the returned screen hears the passport again: signIn would
    // time out without its toast.
    signIn(account, "wrong999");
    EXPECT_EQ(toasts_.back(), "用户名或密码错误");

    screen_->clickWithRegisterButton();
    advance(1);
    registration = std::dynamic_pointer_cast<RegisterViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(registration);
    // The answer is handed over directly, with code 1 for success, so no form or captcha is
    // needed.
    registration->registerResult(platform::Value(platform::Dictionary{
        {"code", 1}, {"userid", "fresh"}, {"nickname", "新人"}, {"ufaceurl", "u"}, {"user_hex", "abc"}}));
    advance(1);
    // One notification for both screens together: the login screen must not add its own when
    // registration closes it.
    EXPECT_EQ(posted_, std::vector<std::string>{"LoginSuccess"});
    EXPECT_FALSE(screen_->presentingViewController());
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
}

TEST_F(LoginScreenTest, ThePasswordReachesNoScreenLogOrFile) {
    const std::string password = "Secret4242";
    const std::string account = newAccount("secret", password);
    screen_ = openLogin();
    EXPECT_TRUE(screen_->pwdField()->isSecureTextEntry());
    ::testing::internal::CaptureStderr();
    // The error output is captured around the sign-in alone, and it has to be fetched before it
    // can be searched.
    signIn(account, password);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(toasts_.back(), "登录成功");
    EXPECT_EQ(said.find(password), std::string::npos);
    EXPECT_EQ(screen_->pwdField()->displayedText().find(password), std::string::npos);
    // The client's whole home folder is searched, so a copy in the settings, a cache or a log in
    // any subfolder would be found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = platform::FileSystem::readText(entry.path()).valueOr("");
        EXPECT_EQ(text.find(password), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace tavo::testing
