// The passport: sign-in with the demo account, failures and their codes, the captcha that
// repeated failures require, registration and the name check.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "server/Site.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

using platform::Value;

// The helpers below talk to the server over HTTP as a client would, and newCaptcha alone also
// reaches into the site object, for a code that the test cannot read from a picture.
class PassportTest : public ServerTest {
protected:
    Value signIn(const std::string& name, const std::string& password, const std::string& captcha = {}) {
        // Name and password go in raw here and are encoded once, by buildQuery, whereas
        // registerAccount escapes its values beforehand, so the two forms reach the server with
        // different depths of encoding.
        std::string form = platform::buildQuery(
            {{"e", name}, {"p", password}, {"d", "tavo.example"}, {"u", "json|{}"}, {"captcha_type", "Tavo_login"}});
        // Without a captcha the form carries no icode field at all, rather than an empty one.
        if (!captcha.empty()) form += "&icode=" + platform::percentEncode(captcha);
        return jsonOf(fetch(url("/t-signin2"), FetchOptions::withForm(form)));
    }
    // The name is placed in the address unescaped, so pass only names without reserved characters.
    // The answer is a script call: the callback's name around true when no captcha is needed, or
    // around false when one is.
    std::string captchaState(const std::string& name) {
        return fetch(url("/ajax/showTavoCaptcha?callback=loginForm.checkUserSafeStatusResult&email=" + name +
                         "&rand=0.917283391662596"))
            .body;
    }
    // The picture has to be fetched before lastCode is read. Use the code before asking for
    // another picture, since lastCode speaks only for the latest one.
    std::string newCaptcha() {
        Fetched picture = fetch(url("/getcode.do?t=TavoPabri_reg&rnd=12345"));
        EXPECT_EQ(picture.headers["content-type"], "image/png");
        return server().site().captchas().lastCode();
    }
    // The registration form as the client sends it: some values escaped before the form encoding.
    Value registerAccount(const std::string& name, const std::string& password, const std::string& nickname,
                          const std::string& captcha) {
        // The nickname ends up encoded three times: here, so that an ampersand in it cannot split
        // the attach text, then with attach as a whole, then by buildQuery. A percent sign thus
        // becomes %25, then %2525, then %252525.
        std::string attach = "page=appReg&nickname=" + platform::percentEncode(nickname) + "&client_info={}";
        std::string form = platform::buildQuery({{"account", platform::percentEncode(name)},
                                                 {"pwd", platform::percentEncode(password)},
                                                 {"icode", platform::percentEncode(captcha)},
                                                 {"accType", "2"},
                                                 {"keyid", "-12345"},
                                                 {"callback", url("/reg/callback_json")},
                                                 {"icodetype", "Pabri"},
                                                 {"attach", platform::percentEncode(attach)}});
        return jsonOf(fetch(url("/sb/comTavo-reg"), FetchOptions::withForm(form)));
    }
};

TEST_F(PassportTest, DemoAccountSignsInWithItsUserKeys) {
    Value answer = signIn("Demo", "demo1234");
    EXPECT_EQ(answer["code"], Value(1));
    // The name was sent as "Demo" and comes back as "demo", so sign-in finds the account despite
    // the capital and answers with the stored spelling.
    EXPECT_EQ(answer["userid"].text(), "demo");
    EXPECT_EQ(answer["user_hex"].text().size(), 32u);
    EXPECT_EQ(answer["user_hex"].text(), server().site().accounts().userHexOf("demo"));
    EXPECT_TRUE(platform::hasPrefix(answer["ufaceurl"].text(), server().baseUrl()));
    EXPECT_FALSE(answer["nickname"].text().empty());
    auto logged = server().requestLog().entriesForPath("/t-signin2");
    // An assertion that stops the test, because the lines after it index the first record.
    ASSERT_EQ(logged.size(), 1u);
    // The log keeps the name as it was typed, not the account's own spelling, and posted form
    // fields are found under the record's query.
    EXPECT_EQ(logged[0].query.get("e").text(), "Demo");
    EXPECT_EQ(logged[0].query.get("p").text(), "(hidden)") << "no password in the request log";
}

TEST_F(PassportTest, RepeatedFailuresRequireACaptcha) {
    // Four random bytes add eight hex digits, so the account is new and starts with no failures
    // counted against it.
    std::string name = "captcha" + platform::hexText(platform::randomBytes(4));
    std::string password = "secret99";
    std::string captcha = newCaptcha();
    ASSERT_EQ(registerAccount(name, password, "验证者", captcha)["code"], Value(1));

    EXPECT_EQ(captchaState(name), "loginForm.checkUserSafeStatusResult(true)");
    // Each of these attempts, the last included, is still answered as a wrong password; the
    // captcha is demanded from the following attempt on. Taking the count from the service keeps
    // the test right if the limit changes.
    for (int i = 0; i < PassportService::kFailuresBeforeCaptcha; ++i) {
        EXPECT_EQ(signIn(name, "wrong-password")["code"], Value(-1004));
    }
    EXPECT_EQ(captchaState(name), "loginForm.checkUserSafeStatusResult(false)");
    EXPECT_EQ(signIn(name, password)["code"], Value(-100512)) << "the right password still needs the captcha";
    // The argument is evaluated first, so the picture is fetched before the sign-in is sent.
    // Success also lifts the requirement, as the state checked next shows.
    EXPECT_EQ(signIn(name, password, newCaptcha())["code"], Value(1));
    EXPECT_EQ(captchaState(name), "loginForm.checkUserSafeStatusResult(true)");
}

TEST_F(PassportTest, UnknownAccountIsNamed) {
    // An unknown name has its own code, distinct from the -1004 that a wrong password gets.
    EXPECT_EQ(signIn("nobody-" + platform::hexText(platform::randomBytes(4)), "whatever1")["code"], Value(-100128));
}

TEST_F(PassportTest, RegistrationChecksItsFieldsAndSignsTheUserIn) {
    std::string name = "reg" + platform::hexText(platform::randomBytes(4));
    // Each of the three refusals spoils one field and keeps the others good, so the code points at
    // that field: -3 captcha, -4 password, -2 name. The first two use the name registered below,
    // which also shows that a refusal leaves no account behind.
    EXPECT_EQ(registerAccount(name, "abc12345", "新用户", "wrong")["code"], Value(-3));
    EXPECT_EQ(registerAccount(name, "short", "新用户", newCaptcha())["code"], Value(-4));
    EXPECT_EQ(registerAccount("x", "abc12345", "新用户", newCaptcha())["code"], Value(-2));

    Value created = registerAccount(name, "abc12345", "新用户", newCaptcha());
    ASSERT_EQ(created["code"], Value(1)) << created["message"].text();
    EXPECT_EQ(created["nickname"].text(), "新用户");
    EXPECT_EQ(created["user_hex"].text().size(), 32u);
    // Signing in later must yield the same key that registration handed out, since it identifies
    // the user across both answers.
    EXPECT_EQ(signIn(name, "abc12345")["user_hex"], created["user_hex"]);

    // Captcha and password are good again, which leaves the taken name as the only reason for -5.
    Value again = registerAccount(name, "abc12345", "新用户", newCaptcha());
    EXPECT_EQ(again["code"], Value(-5));

    // The name is escaped before the form encoding, as in registration. It holds only letters and
    // digits, so escaping leaves it unchanged, and the free name below can be sent without it.
    std::string check = platform::buildQuery({{"authType", "xidTavocom"}, {"value", platform::percentEncode(name)}});
    EXPECT_TRUE(
        platform::hasPrefix(fetch(url("/AjaxRegisterAuth.do"), FetchOptions::withForm(check)).body, "帐号已存在"));
    std::string free = platform::buildQuery({{"authType", "xidTavocom"}, {"value", "free" + name}});
    EXPECT_EQ(fetch(url("/AjaxRegisterAuth.do"), FetchOptions::withForm(free)).body, "OK");
}

TEST_F(PassportTest, PasswordsAreStoredOnlyAsSaltedHashes) {
    std::string name = "hash" + platform::hexText(platform::randomBytes(4));
    ASSERT_EQ(registerAccount(name, "plain12345", "散列", newCaptcha())["code"], Value(1));
    // The file is read while the server still runs, so the account must already be on disk when
    // registration answers.
    std::ifstream in(server().stateFolder() / "accounts.json");
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the name proves the file was read: a file that failed to open would give an empty
    // string, and the password check below would then pass for nothing.
    EXPECT_NE(stored.find(name), std::string::npos);
    EXPECT_EQ(stored.find("plain12345"), std::string::npos);
}

// A test's made-up account name (its process number in it, say) must be free in every run:
// each test server starts from the demo account alone and takes its accounts away with it.
TEST(TestServerStateTest, EachTestServerHasAccountsOfItsOwnThatGoWithIt) {
    const std::string name = "scratch" + std::to_string(::getpid());
    // Declared outside the block so that the path outlives the first server and can be checked
    // once it is gone.
    std::filesystem::path firstState;
    {
        StandInServer first(ServerOptions::forTests());
        ASSERT_TRUE(first.start());
        // The account is created directly in the store, so no captcha or form is involved.
        ASSERT_TRUE(first.site().accounts().create(name, "secret88", "甲"));
        firstState = first.stateFolder();
        EXPECT_TRUE(std::filesystem::exists(firstState / "accounts.json"));
    }
    // Leaving the block destroyed the first server, and that alone must remove its folder; no stop
    // call is made.
    EXPECT_FALSE(std::filesystem::exists(firstState));
    StandInServer second(ServerOptions::forTests());
    ASSERT_TRUE(second.start());
    // Same process, same name: the second server must neither know it nor refuse to create it,
    // while the demo account is there from the start.
    EXPECT_FALSE(second.site().accounts().exists(name));
    EXPECT_TRUE(second.site().accounts().create(name, "secret88", "乙"));
    EXPECT_TRUE(second.site().accounts().exists(StandInServer::demoAccount()));
}

}  // namespace
}  // namespace server::testing
