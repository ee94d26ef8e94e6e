// The registration screen: the form's checks in their order, the inline warnings and how
// they move the form, the name check's answers, and the passport's answers (a new account
// signs in; a server fault keeps the form as typed).
#include <gtest/gtest.h>

#include "app/kit/VQWebViewViewController.h"
#include "app/services/AccountTools.h"
#include "server/Fault.h"
#include "tests/app/accounts/AccountScreenWorld.h"

namespace tavo::testing {
namespace {

using Form = RegisterViewController::Form;

// Tests registration from its static rules up to whole requests. Tables of forms go through the
// pure checks; on the opened screen, leaving a field runs its check and may insert a warning
// label, and sending the form leads to registerResult, which ends in a toast and, on success, in a
// stored sign-in. Some tests call registerResult or insertWarningView directly to reach one step
// without the ones before it, while others put a fault on the server's path to cover the full way.
// A warning label's tag carries its state: the field's own tag while it shows, kHiddenWarningTag
// while it does not. Movements are animated, so positions are read after advancing time.
TEST(RegisterChecks, TheFirstFailingCheckNamesItsMessage) {
    const Form good{"newuser", "新用户", "secret88", "secret88", "ab12", true};
    struct Case {
        const char* what;
        Form form;
        const char* message;  // "" when the form can be sent
    };
    // Copies the valid form and lets the row change it, so each row built this way shows one fault
    // and its message can only come from that check. The length and character rows change the
    // confirmation too, or they would also differ from it.
    auto with = [&](auto change) {
        Form form = good;
        change(form);
        return form;
    };
    // The all-empty row reports the name, which is checked first. A name of one blank is refused
    // but two blanks pass, so names are not trimmed. Nicknames may have 14 UTF-16 units: ten
    // numerals and four more characters make 14 and pass, one more makes 15; seven emoji at two
    // units plus one letter also make 15, though only eight characters are seen. Passwords of 5
    // and 21 characters lie just outside the range of 6 to 20. An empty password is reported
    // before the confirmation, which differs in that row as well.
    const Case cases[] = {
        {"everything empty", Form{"", "", "", "", "", false}, "用户名不能为空！"},
        {"a single blank name", with([](Form& f) { f.name = " "; }), "用户名不能为空！"},
        {"two blanks pass the name check", with([](Form& f) { f.name = "  "; }), ""},
        {"no nickname", with([](Form& f) { f.nick = ""; }), "昵称不能为空!"},
        {"14 units pass", with([](Form& f) { f.nick = "一二三四五六七八九十甲乙丙丁"; }), ""},
        {"15 units", with([](Form& f) { f.nick = "一二三四五六七八九十甲乙丙丁戊"; }), "昵称过长！"},
        {"emoji count two units each", with([](Form& f) { f.nick = "😀😀😀😀😀😀😀a"; }), "昵称过长！"},
        {"blank nickname", with([](Form& f) { f.nick = " \n "; }), "昵称不能全部为空格"},
        {"no password", with([](Form& f) { f.password = ""; }), "密码不能为空！"},
        {"a single blank password", with([](Form& f) { f.password = " "; }), "密码不能为空！"},
        {"a short password", with([](Form& f) { f.password = f.confirmation = "abc12"; }),
         "密码长度为6-20个数字或字母"},
        {"a password with a blank", with([](Form& f) { f.password = f.confirmation = "abc 1234"; }),
         "密码长度为6-20个数字或字母"},
        {"21 characters", with([](Form& f) { f.password = f.confirmation = "abcdefghij0123456789x"; }),
         "密码长度为6-20个数字或字母"},
        {"confirmation differs", with([](Form& f) { f.confirmation = "secret89"; }), "两次输入的密码不一致！"},
        {"no captcha", with([](Form& f) { f.captcha = ""; }), "验证码不能为空！"},
        {"agreement off", with([](Form& f) { f.agreed = false; }), "请阅读并同意使用协议"},
        {"all fine", good, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegisterViewController::formProblem(c.form).value_or(""), std::string_view(c.message)) << c.what;
}

TEST(RegisterChecks, InlineWarnings) {
    // The inline texts are not those of the form check: the same nickname gives "昵称过长" here and
    // "昵称过长！" there, so a change to one wording does not carry over to the other.
    EXPECT_EQ(RegisterViewController::nickWarning("一二三四五六七八九十甲乙丙丁戊").value_or(""), "昵称过长");
    EXPECT_EQ(RegisterViewController::nickWarning("").value_or(""), "昵称不能为空");
    EXPECT_EQ(RegisterViewController::nickWarning("  ").value_or(""), "昵称不能全部为空格");
    EXPECT_FALSE(RegisterViewController::nickWarning("新用户"));
    // OK is the answer that gives no warning. A text that begins with "帐号已存在" means a taken name
    // whatever follows it, and the other answers tried, the empty one included, ask for a proper
    // name.
    EXPECT_FALSE(RegisterViewController::nameCheckWarning("OK"));
    EXPECT_EQ(RegisterViewController::nameCheckWarning("帐号已存在").value_or(""), "该用户名已存在，请重新输入！");
    EXPECT_EQ(RegisterViewController::nameCheckWarning("帐号已存在，请换一个").value_or(""),
              "该用户名已存在，请重新输入！");
    EXPECT_EQ(RegisterViewController::nameCheckWarning("用户名格式不正确").value_or(""), "请输入正确的用户名");
    EXPECT_EQ(RegisterViewController::nameCheckWarning("").value_or(""), "请输入正确的用户名");
}

class RegisterScreenTest : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        screen_ = openRegister();
        // When a fatal assertion fails in SetUp, gtest does not run the test body, so the tests
        // can use screen_ without checking it.
        ASSERT_TRUE(screen_ && onScreen(*screen_));
    }
    // The agreed flag is not passed on to the screen. The box starts out ticked, as the agreement
    // test shows, so this matches forms whose flag is true.
    void fill(const Form& form) {
        screen_->userNameView()->setText(form.name);
        screen_->nickView()->setText(form.nick);
        screen_->passwordView()->setText(form.password);
        screen_->ensurePasswordView()->setText(form.confirmation);
        screen_->icodeInputView()->setText(form.captcha);
    }
    // Editing a field from its start to its end, as the user leaves it.
    void edit(const std::shared_ptr<platform::TextField>& field, const std::string& text) {
        // The order matters: beginning to edit removes an old warning, and leaving the field
        // checks the text set in between. The advance lets the fields finish moving, so callers
        // can read positions at once.
        field->becomeFirstResponder();
        field->setText(text);
        field->resignFirstResponder();
        advance(0.5);
    }
    std::shared_ptr<RegisterViewController> screen_;
};

TEST_F(RegisterScreenTest, AWarningMovesTheFieldsBelowItDownAndItsRemovalMovesThemBack) {
    // The places are noted before the warning, so the test depends on the shift and not on the
    // layout's own numbers.
    const double nickTop = screen_->nickView()->frame().y();
    const double passwordTop = screen_->passwordView()->frame().y();
    const double buttonTop = screen_->registerButton()->frame().y();
    const double contentHeight = screen_->contentView()->contentSize().height;

    screen_->insertWarningView(RegisterViewController::kNickTag, "昵称过长");
    advance(0.5);
    auto label = screen_->warningLabel(RegisterViewController::kNickTag);
    EXPECT_EQ(label->tag(), RegisterViewController::kNickTag);
    EXPECT_EQ(label->superview(), screen_->contentView());
    // The label sits 7 below the lower edge of its field. The field itself stays, what lies below
    // moves by 20, and the content grows by the same 20 so that the end of the form can still be
    // scrolled to.
    EXPECT_EQ(label->frame().y(), nickTop + screen_->nickView()->frame().height() + 7);
    EXPECT_EQ(screen_->nickView()->frame().y(), nickTop);
    EXPECT_EQ(screen_->passwordView()->frame().y(), passwordTop + 20);
    EXPECT_EQ(screen_->registerButton()->frame().y(), buttonTop + 20);
    EXPECT_EQ(screen_->contentView()->contentSize().height, contentHeight + 20);

    screen_->removeWarningLabel(RegisterViewController::kNickTag);
    advance(0.5);
    // The label fetched earlier is still held here, which allows a look at it after the screen has
    // taken it out of its parent.
    EXPECT_EQ(label->tag(), RegisterViewController::kHiddenWarningTag);
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_EQ(screen_->passwordView()->frame().y(), passwordTop);
    EXPECT_EQ(screen_->registerButton()->frame().y(), buttonTop);
    EXPECT_EQ(screen_->contentView()->contentSize().height, contentHeight);
}

TEST_F(RegisterScreenTest, LeavingFieldsShowsTheirWarningsAndCorrectingThePasswordClearsTheConfirmations) {
    edit(screen_->passwordView(), "secret88");
    EXPECT_EQ(screen_->warningLabel(RegisterViewController::kPasswordTag)->tag(),
              RegisterViewController::kHiddenWarningTag);
    // The password is secret88 at this point, so secret99 differs from it.
    edit(screen_->ensurePasswordView(), "secret99");
    auto confirmation = screen_->warningLabel(RegisterViewController::kConfirmationTag);
    EXPECT_EQ(confirmation->tag(), RegisterViewController::kConfirmationTag);
    EXPECT_EQ(confirmation->text(), "两次输入的密码不一致");

    // Only the password is edited, yet the confirmation's warning must go, because both fields now
    // hold secret99. The check on leaving the password therefore has to look at the other field as
    // well.
    edit(screen_->passwordView(), "secret99");
    EXPECT_EQ(confirmation->tag(), RegisterViewController::kHiddenWarningTag);

    // Three characters with a blank among them break both the length and the character rule, and
    // one text covers both.
    edit(screen_->passwordView(), "a b");
    EXPECT_EQ(screen_->warningLabel(RegisterViewController::kPasswordTag)->text(), "密码长度应为6-20个数字或字符");
    // Beginning to edit the field takes its warning away.
    screen_->passwordView()->becomeFirstResponder();
    EXPECT_EQ(screen_->warningLabel(RegisterViewController::kPasswordTag)->tag(),
              RegisterViewController::kHiddenWarningTag);
    advance(0.5);
    // While the password is being edited, the form is scrolled up by 70.
    EXPECT_EQ(screen_->contentView()->contentOffset().y, 70);
    screen_->passwordView()->resignFirstResponder();
}

TEST_F(RegisterScreenTest, TheNameCheckWarnsOfATakenName) {
    edit(screen_->userNameView(), "demo");
    // The name check goes to the server, so its warning comes later than the edit. The label's tag
    // tells when it has been put in place.
    ASSERT_TRUE(waitFor([&] {
        return screen_->warningLabel(RegisterViewController::kNameTag)->tag() == RegisterViewController::kNameTag;
    }));
    EXPECT_EQ(screen_->warningLabel(RegisterViewController::kNameTag)->text(), "该用户名已存在，请重新输入！");
    // Measured with the warning already showing. Inserting it a second time would push the
    // nickname down by another 20.
    const double nickTop = screen_->nickView()->frame().y();
    // A second answer for the same name changes the text only.
    screen_->registerNameAvailable("帐号已存在");
    advance(0.5);
    EXPECT_EQ(screen_->nickView()->frame().y(), nickTop);
    // Leaving it empty warns at once.
    screen_->userNameView()->becomeFirstResponder();
    screen_->userNameView()->setText("");
    screen_->userNameView()->resignFirstResponder();
    // Read without waiting or advancing: an empty name is judged on the spot, with no question to
    // the server. That is why edit, which advances time, is not used here.
    EXPECT_EQ(screen_->warningLabel(RegisterViewController::kNameTag)->text(), "请输入正确的用户名");
}

TEST_F(RegisterScreenTest, ANewAccountIsStoredSignedInAndTheScreenCloses) {
    const std::string name = freshName("reg");
    // A fresh name keeps the passport from finding it taken, and the captcha code comes from the
    // server because the picture cannot be read here.
    fill({name, "新用户", "secret88", "secret88", server_->site().captchas().lastCode(), true});
    // The return key of any field sends the form.
    screen_->textFieldShouldReturn(*screen_->icodeInputView());
    // The button is off while the request is on its way, which keeps a second press from sending
    // the form again.
    EXPECT_FALSE(screen_->registerButton()->isEnabled());
    ASSERT_TRUE(waitForToast("注册成功"));
    EXPECT_TRUE(AccountTools::isLogin());
    // The typed name is stored under three keys. The one under userInputID is what the login
    // screen shows when it is next opened.
    EXPECT_EQ(stored("userInputID"), name);
    EXPECT_EQ(stored("userid"), name);
    EXPECT_EQ(stored("username"), name);
    EXPECT_EQ(stored("nickname"), "新用户");
    EXPECT_EQ(stored("user_hex"), server_->site().accounts().userHexOf(name));
    EXPECT_TRUE(StorageTools::valueForKey("login_time").isInteger());
    EXPECT_EQ(posted_, std::vector<std::string>{"LoginSuccess"});
    advance(1);
    EXPECT_FALSE(screen_->presentingViewController());
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
}

TEST_F(RegisterScreenTest, AWrongCaptchaLoadsANewPictureAndTheFormStays) {
    fill({freshName("other"), "新用户", "secret88", "secret88", "zzzz", true});
    // The picture loaded on opening has to be in the log first; otherwise its late request would
    // be taken for the reload after the wrong captcha.
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_picture") > 0; }));
    const std::size_t pictures = requestsOfType("captcha_picture");
    screen_->registerAccount();
    ASSERT_TRUE(waitForToast("验证码错误"));
    ASSERT_TRUE(waitFor([&] { return requestsOfType("captcha_picture") > pictures; }));
    // The picture's address names the screen it is for; the login screen sends another value.
    EXPECT_EQ(server_->requestLog().entriesOfType("captcha_picture").back().query.get("t").text(), "TavoPabri_reg");
    EXPECT_TRUE(screen_->registerButton()->isEnabled());
    EXPECT_TRUE(onScreen(*screen_));
    EXPECT_TRUE(posted_.empty());
}

TEST_F(RegisterScreenTest, AServerFaultKeepsTheFormAsTypedAndSaysSo) {
    const Form typed{"keepme", "留下", "secret88", "secret88", "ab12", true};
    fill(typed);
    // Four answers that carry no usable code: an empty value, plain text, a dictionary without the
    // key and one whose code is null. Each is handed straight to the screen, which may not take
    // for granted that it got a dictionary or a number.
    for (const platform::Value& answer :
         {platform::Value(), platform::Value("<html>"), platform::Value(platform::Dictionary{}),
          platform::Value(platform::Dictionary{{"code", platform::Value::null()}})}) {
        screen_->registerResult(answer);
        EXPECT_EQ(toasts_.back(), "服务器异常");
    }
    // Time is moved on first, so that a screen that had begun to close would be gone by the next
    // check.
    advance(1);
    EXPECT_TRUE(onScreen(*screen_));
    EXPECT_EQ(screen_->userNameView()->text(), typed.name);
    EXPECT_EQ(screen_->nickView()->text(), typed.nick);
    EXPECT_EQ(screen_->passwordView()->text(), typed.password);
    EXPECT_TRUE(screen_->registerButton()->isEnabled());
    EXPECT_FALSE(AccountTools::isLogin());
}

TEST_F(RegisterScreenTest, AnErrorPageFromThePassportKeepsTheForm) {
    // The fault replaces the passport's answer, so the made-up captcha ab12 does not matter.
    // Unlike the test above, the page passes through the client's own handling of the response.
    server_->faults().setForPath("/sb/comTavo-reg", server::Fault::htmlPage(502));
    fill({freshName("paged"), "新用户", "secret88", "secret88", "ab12", true});
    screen_->registerAccount();
    ASSERT_TRUE(waitForToast("服务器异常"));
    advance(1);
    EXPECT_TRUE(onScreen(*screen_));
    EXPECT_EQ(screen_->nickView()->text(), "新用户");
}

TEST_F(RegisterScreenTest, AFailedRequestShowsTheNetworkMessage) {
    // With the connection dropped there is no answer at all. The user is told of the network then,
    // not of a server fault.
    server_->faults().setForPath("/sb/comTavo-reg", server::Fault::of(server::Fault::Kind::DropConnection));
    fill({freshName("dropped"), "新用户", "secret88", "secret88", "ab12", true});
    screen_->registerAccount();
    ASSERT_TRUE(waitForToast("网络异常"));
    EXPECT_TRUE(onScreen(*screen_));
}

TEST_F(RegisterScreenTest, TheAgreementBoxAndPage) {
    // The first press turns the box off, since it starts out on.
    screen_->OnCheckBoxClicked();
    EXPECT_FALSE(screen_->isCheckBoxOn());
    screen_->OnCheckBoxClicked();
    EXPECT_TRUE(screen_->isCheckBoxOn());

    screen_->showAgreement();
    advance(1);
    auto browser = std::dynamic_pointer_cast<VQWebViewViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url().value_or(""), server_->baseUrl() + "/info/intro.html");
    EXPECT_EQ(browser->type(), VQWebViewViewController::kUsageAgreement);
    // The screen under the page hears no answers of the account client.
    EXPECT_EQ(AccountTools::sharedAccountTools()->delegate(), nullptr);
    browser->exit();
    advance(1);
    // Leaving the page makes the screen the client's delegate again. The cast brings the screen to
    // the delegate's pointer type, so that the same address is compared.
    EXPECT_EQ(AccountTools::sharedAccountTools()->delegate().get(), static_cast<AccountToolsDelegate*>(screen_.get()));
}

}  // namespace
}  // namespace tavo::testing
