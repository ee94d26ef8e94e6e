#include <gtest/gtest.h>

#include "ServicesTestWorld.h"
#include "app/services/AccountTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/RunLoop.h"
#include "StandInPeer.h"
#include "tests/support/TransfersSettled.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;
using server::Fault;

// Appends instead of overwriting, so a test can check how many answers came as well as what they
// held. loginSuccess receives refused and failed sign-ins too; the code inside the answer tells
// them apart.
struct ScreenRecorder : AccountToolsDelegate {
    std::vector<Value> logins;
    std::vector<Value> registrations;
    std::vector<std::string> captchaChecks;
    std::vector<std::string> nameChecks;
    std::vector<Value> pictures;
    void loginSuccess(const Value& answer) override { logins.push_back(answer); }
    void registerResult(const Value& answer) override { registrations.push_back(answer); }
    void isShowAuthCode(const std::string& text) override { captchaChecks.push_back(text); }
    void registerNameAvailable(const std::string& text) override { nameChecks.push_back(text); }
    void fetchedIcode(const Value& picture) override { pictures.push_back(picture); }
};

class AccountFlowTest : public testing::StandInServerTest {
protected:
    void SetUp() override {
        // The base comes first: it prepares the server and settings that the account calls below
        // rely on.
        StandInServerTest::SetUp();
        screen_ = std::make_shared<ScreenRecorder>();
        AccountTools::sharedAccountTools()->setDelegate(screen_);
    }
    // Runs the main loop until done() holds and returns false if the time runs out. Callers wrap
    // it in ASSERT_TRUE, because the lines after it index into vectors that would otherwise be
    // empty.
    template <typename Done>
    bool wait(Done done, double seconds = 10) {
        return platform::RunLoop::main().runUntil(done, seconds);
    }
    std::size_t logins() const { return screen_->logins.size(); }

    // The fixture keeps its own reference, so the records can still be read after a test has taken
    // the delegate away from AccountTools.
    std::shared_ptr<ScreenRecorder> screen_;
};

TEST_F(AccountFlowTest, SignInStoresTheUser) {
    AccountTools::sharedAccountTools()->protocolForLogin(server::StandInServer::demoAccount(),
                                                         server::StandInServer::demoPassword(), std::nullopt);
    ASSERT_TRUE(wait([&] { return logins() == 1; }));
    EXPECT_EQ(screen_->logins[0]["code"], Value(1));
    EXPECT_TRUE(AccountTools::isLogin());
    EXPECT_EQ(StorageTools::valueForKey(keys::kUserHex), screen_->logins[0]["user_hex"]);
    // The cast drops the fraction of a second, as the stored value is a whole number. The
    // comparison is exact because both sides use the fixture's clock.
    EXPECT_EQ(StorageTools::valueForKey(keys::kLoginTime), Value(static_cast<std::int64_t>(clock_->wallTime())));
}

TEST_F(AccountFlowTest, WrongPasswordStoresNoUserButTheTime) {
    AccountTools::sharedAccountTools()->protocolForLogin(server::StandInServer::demoAccount(), "wrong-password",
                                                         std::nullopt);
    ASSERT_TRUE(wait([&] { return logins() == 1; }));
    EXPECT_EQ(screen_->logins[0]["code"], Value(-1004));
    EXPECT_FALSE(AccountTools::isLogin());
    // The login time is written for a refused sign-in as well, so its presence does not mean that
    // a user is signed in.
    EXPECT_FALSE(StorageTools::valueForKey(keys::kLoginTime).isNil());
}

TEST_F(AccountFlowTest, RepeatedFailuresAskForACaptcha) {
    auto account = AccountTools::sharedAccountTools();
    const std::string name = "captcha-runner";
    // Taken before any failure, as the baseline for the comparison at the end.
    account->checkAuthCodeWith(name, "");
    ASSERT_TRUE(wait([&] { return screen_->captchaChecks.size() == 1; }));
    // Each attempt is waited for before the next one goes out, since a newer sign-in silences one
    // still under way and the count would then fall short. Attempt 2, for example, ends when two
    // answers are recorded.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        account->protocolForLogin(name, "wrong", std::nullopt);
        ASSERT_TRUE(wait([&] { return logins() == static_cast<std::size_t>(attempt); }));
    }
    account->protocolForLogin(name, "wrong", std::nullopt);
    ASSERT_TRUE(wait([&] { return logins() == 4; }));
    // Three wrong passwords are used up, so the fourth attempt gets the captcha code instead of
    // the plain -1004.
    EXPECT_EQ(screen_->logins[3]["code"], Value(-100512));
    account->checkAuthCodeWith(name, "");
    ASSERT_TRUE(wait([&] { return screen_->captchaChecks.size() == 2; }));
    for (const auto& text : screen_->captchaChecks)
        EXPECT_TRUE(text.starts_with("loginForm.checkUserSafeStatusResult(")) << text;
    // Name and second argument are the same in both checks, so only the failures in between can
    // account for a different text.
    EXPECT_NE(screen_->captchaChecks[0], screen_->captchaChecks[1]);
}

TEST_F(AccountFlowTest, TransportFailuresGiveTheFixedAnswers) {
    Fault dropped{Fault::Kind::DropConnection};
    server_->faults().setForPath("/t-signin2", dropped);
    server_->faults().setForPath("/sb/comTavo-reg", dropped);
    auto account = AccountTools::sharedAccountTools();
    account->protocolForLogin(server::StandInServer::demoAccount(), "x", std::nullopt);
    account->registerAccount("newrunner", "跑", "secret12", "0000");
    // The two requests run side by side and may end in either order, so both counts are awaited
    // together.
    ASSERT_TRUE(wait([&] { return logins() == 1 && screen_->registrations.size() == 1; }));
    // With the connection dropped there is no server answer to pass on. Whole dictionaries are
    // compared: sign-in gives its code as the text "-1", registration gives the number -1140 and a
    // message.
    EXPECT_EQ(screen_->logins[0], Value(Dictionary{{"code", "-1"}}));
    EXPECT_EQ(screen_->registrations[0], Value(Dictionary{{"code", -1140}, {"message", "网络异常"}}));
}

TEST_F(AccountFlowTest, ASecondSignInSilencesTheFirst) {
    Fault slow{Fault::Kind::Delay};
    slow.seconds = 0.5;
    slow.remaining = 1;
    server_->faults().setForPath("/t-signin2", slow);
    // Compared again at the end to learn whether a request met the delay at all; the silenced
    // sign-in may never have reached the server.
    const std::size_t delayedBefore = server_->faults().takenCount();
    auto account = AccountTools::sharedAccountTools();
    account->protocolForLogin(server::StandInServer::demoAccount(), "wrong", std::nullopt);
    account->protocolForLogin(server::StandInServer::demoAccount(), server::StandInServer::demoPassword(),
                              std::nullopt);
    ASSERT_TRUE(wait([&] { return logins() == 1; }));
    // The wait above stops at the first answer. Letting the remaining transfers end gives a
    // wrongly delivered second answer the chance to show up in the count.
    ASSERT_TRUE(testing::settleTransfers());
    ASSERT_EQ(logins(), 1u);
    EXPECT_EQ(screen_->logins[0]["code"], Value(1));
    // The server logs the delayed sign-in (whichever one reached it) only when its delay
    // ends: let that land in this test's log, not in a later test's.
    if (server_->faults().takenCount() > delayedBefore) {
        EXPECT_TRUE(wait([&] {
            for (const auto& record : server_->requestLog().entriesForPath("/t-signin2"))
                if (!record.fault.empty()) return true;
            return false;
        }));
    }
}

TEST_F(AccountFlowTest, AnswersWithoutAScreenAreDropped) {
    AccountTools::sharedAccountTools()->setDelegate({});
    AccountTools::sharedAccountTools()->checkAuthCodeWith("nobody", "");
    // No callback can signal the end here, so the test waits for the transfers themselves.
    ASSERT_TRUE(testing::settleTransfers());
    EXPECT_TRUE(screen_->captchaChecks.empty());
}

TEST_F(AccountFlowTest, NameCheckAndCaptchaPicture) {
    auto account = AccountTools::sharedAccountTools();
    account->checkRegisterNameAvailable(server::StandInServer::demoAccount());
    account->fetchIcode();
    ASSERT_TRUE(wait([&] { return screen_->nameChecks.size() == 1 && screen_->pictures.size() == 1; }));
    EXPECT_FALSE(screen_->nameChecks[0].empty());
    EXPECT_TRUE(screen_->pictures[0].isData());

    setReachability(0);
    account->fetchIcode();
    ASSERT_EQ(screen_->pictures.size(), 2u);  // at once, without a request
    // Without a network the delegate is still called, with nil in place of the picture.
    EXPECT_TRUE(screen_->pictures[1].isNil());
}

TEST_F(AccountFlowTest, EachPassportAddressIsASettingOfItsOwn) {
    auto& config = platform::Config::shared();
    // Sign-in goes nowhere; registration, its name check and the captcha keep their hosts.
    config.set("hosts.passport", "http://127.0.0.1:1");
    config.set("site.domain", "passport.example");
    config.set("site.registerCallback", "http://pages.example/back");
    auto account = AccountTools::sharedAccountTools();
    account->checkRegisterNameAvailable(server::StandInServer::demoAccount());
    account->fetchIcode();
    account->registerAccount("newcomer", "新人", "pass1234", "abcd");
    account->protocolForLogin(server::StandInServer::demoAccount(), server::StandInServer::demoPassword(),
                              std::nullopt);
    ASSERT_TRUE(wait([&] {
        return screen_->nameChecks.size() == 1 && screen_->pictures.size() == 1 && screen_->registrations.size() == 1 &&
               logins() == 1;
    }));
    EXPECT_TRUE(screen_->pictures[0].isData());
    EXPECT_FALSE(AccountTools::isLogin());
    // The sign-in was answered, yet the server saw none: the answer came from the failed
    // connection.
    EXPECT_TRUE(server_->requestLog().entriesForPath("/t-signin2").empty());
    auto registrations = server_->requestLog().entriesForPath("/sb/comTavo-reg");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].query.get("callback"), Value("http://pages.example/back"));

    config.set("hosts.passport", "{server}");
    account->protocolForLogin(server::StandInServer::demoAccount(), server::StandInServer::demoPassword(),
                              std::nullopt);
    ASSERT_TRUE(wait([&] { return logins() == 2; }));
    auto signIns = server_->requestLog().entriesForPath("/t-signin2");
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_EQ(signIns[0].query.get("d"), Value("passport.example"));
}

}  // namespace
}  // namespace tavo
