/*
 * Drives sign-ins with QQ and the microblog from the bridge call, through the outside profile and
 * the site's binding, to the values in StorageTools. A sign-in that gets past the consent reports
 * two events: "thirdSDKLoginSuccess" comes first and says nothing yet about the binding, then
 * "loginSuccess:" brings a code, where 1 means bound. Waiting for both has to come before a look
 * at storage, the recorded logins or the request log. Faults, refusals and changed settings have
 * to be in place before the bridge call. Two tests hand binding answers straight to a
 * PendingProfile instead.
 */
#include <gtest/gtest.h>

#include "BridgeTestWorld.h"
#include "app/accounts/PendingProfile.h"
#include "app/services/AccountTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;

using SignInTest = testing::BridgeTest;

// What a bound sign-in stores.
constexpr std::string_view kSignInKeys[] = {keys::kUserId,  keys::kUserHex,    keys::kNickname,
                                            keys::kFaceUrl, keys::kOuterLogin, keys::kLoginTime};

// Goes through the whole key list, the login time included, so a sign-in that was stored halfway
// fails with the name of each key left behind.
void expectNoUserStored() {
    for (std::string_view key : kSignInKeys) EXPECT_TRUE(StorageTools::valueForKey(key).isNil()) << key;
}

TEST_F(SignInTest, QQSignInBindsToASiteAccount) {
    bridge()->qqLogin();
    // Has to stop the test on failure: the checks below read logins[0], which does not exist if no
    // login was recorded.
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events(), (std::vector<std::string>{"thirdSDKLoginSuccess", "loginSuccess:1"}));
    EXPECT_EQ(consentAsked_, std::vector<std::string>{"qq"});

    const std::string openId = server_->site().outside().uidOf("qq");
    // The site's id is the tag, an underscore and the open id in lower case: an open id "AB12"
    // gives "qzone_ab12". The request checked below carries the open id unchanged.
    const std::string account = platform::lowercased("qzone_" + openId);
    EXPECT_EQ(StorageTools::valueForKey(keys::kUserId), Value(account));
    EXPECT_EQ(StorageTools::valueForKey(keys::kUserHex), Value(server_->site().accounts().userHexOf(account)));
    EXPECT_EQ(StorageTools::valueForKey(keys::kNickname), Value("QQ小伙伴"));
    // The site's account has a picture of its own, which wins over the QQ profile's.
    EXPECT_EQ(StorageTools::valueForKey(keys::kFaceUrl), recorder_->logins[0]["ufaceurl"]);
    EXPECT_FALSE(recorder_->logins[0]["ufaceurl"].text().empty());
    EXPECT_EQ(StorageTools::valueForKey(keys::kOuterLogin), Value("YES"));
    // The time is stored as a whole number, so the clock's value is cut the same way before
    // comparing.
    EXPECT_EQ(StorageTools::valueForKey(keys::kLoginTime), Value(static_cast<std::int64_t>(clock_->wallTime())));
    EXPECT_TRUE(AccountTools::isLogin());

    // The binding went out with the QQ identity and the token the site checks.
    auto binds = server_->requestLog().entriesForPath("/cooperate/api/outerLoginBind.php");
    // One request exactly: with none, binds[0] would be out of range, and a second would mean that
    // the binding was sent twice.
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].query.get("tag"), Value("qzone"));
    EXPECT_EQ(binds[0].query.get("uid"), Value(openId));
    EXPECT_EQ(binds[0].query.get("name"), Value("QQ小伙伴"));
}

TEST_F(SignInTest, MicroblogSignInThroughItsWebPageBindsToASiteAccount) {
    setInstalled("weibo", false);
    bridge()->sinaWeiboLogin();
    // Without the microblog app the consent is the service's web page, in the browser.
    EXPECT_TRUE(consentAsked_.empty());
    // The wait has to follow this step: the sign-in goes on only when the page's link has come
    // back to the app as an address.
    agreeOnWebPage();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events(), (std::vector<std::string>{"thirdSDKLoginSuccess", "loginSuccess:1"}));

    const std::string uid = server_->site().outside().uidOf("weibo");
    EXPECT_EQ(StorageTools::valueForKey(keys::kUserId), Value("sina_" + uid));
    EXPECT_EQ(StorageTools::valueForKey(keys::kNickname), Value("微博达人"));
    EXPECT_EQ(StorageTools::valueForKey(keys::kFaceUrl), recorder_->logins[0]["ufaceurl"]);
    EXPECT_EQ(StorageTools::valueForKey(keys::kOuterLogin), Value("YES"));
    EXPECT_TRUE(AccountTools::isLogin());
    // Checked first because the next line dereferences the response.
    ASSERT_TRUE(bridge()->wbAuthResponse());
    EXPECT_EQ(bridge()->wbAuthResponse()->userId, uid);
    EXPECT_TRUE(bridge()->isSinaWeiboSessionValid());

    // Signing out drops the outside sign-in's user id with the rest ("login_time" stays).
    AccountTools::logout();
    // The shared list kSignInKeys cannot be used here, since it also holds the login time, which
    // outlives a logout.
    for (std::string_view key : {keys::kUserId, keys::kUserHex, keys::kNickname, keys::kFaceUrl, keys::kOuterLogin})
        EXPECT_TRUE(StorageTools::valueForKey(key).isNil()) << key;
}

TEST_F(SignInTest, AMicroblogSignInAlwaysAsksForANewAuthorisation) {
    bridge()->sinaWeiboLogin();
    ASSERT_TRUE(waitForEvents(2));
    bridge()->sinaWeiboLogin();
    // Counts from the start of the test: two events of the first sign-in and two of the second.
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_EQ(consentAsked_, (std::vector<std::string>{"weibo", "weibo"}));
}

TEST_F(SignInTest, ARefusedBindingIsPassedOnAndStoresNothing) {
    // The refusal is tied to this tag and user id, so it has to name the same pair that the
    // sign-in will send.
    server_->site().outerLoginBind().refuse("sina", server_->site().outside().uidOf("weibo"));
    bridge()->sinaWeiboLogin();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "loginSuccess:-4");
    EXPECT_EQ(recorder_->logins.back()["message"], Value("该账号暂时无法登录"));
    // The outside nickname and picture belong to a bound sign-in only.
    expectNoUserStored();
}

// Code 1 counts as bound both as a number and as the text "1". "1x" must not pass for its leading
// digit, and an answer without a code is not bound.
TEST_F(SignInTest, TheOutsideProfileIsStoredForABindingCodeOfOneOnly) {
    struct Row {
        const char* name;
        Value answer;
        bool bound;
    };
    const Row rows[] = {
        {"number one", Value(Dictionary{{"code", 1}}), true},
        {"text one", Value(Dictionary{{"code", "1"}}), true},
        {"text that is no whole number", Value(Dictionary{{"code", "1x"}}), false},
        {"another number", Value(Dictionary{{"code", 2}}), false},
        {"no code", Value(Dictionary{}), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PendingProfile profile;
        profile.hold(Value("外号"), Value("http://pic/face.jpg"));
        profile.storeIfBound(row.answer);
        if (row.bound) {
            EXPECT_EQ(StorageTools::valueForKey(keys::kNickname), Value("外号"));
            EXPECT_EQ(StorageTools::valueForKey(keys::kFaceUrl), Value("http://pic/face.jpg"));
            EXPECT_EQ(StorageTools::valueForKey(keys::kOuterLogin), Value("YES"));
        } else {
            expectNoUserStored();
        }
        // Whatever the answer, the profile of this sign-in is gone.
        EXPECT_TRUE(profile.nickname().isNil());
        // Storage outlives the row. Without this, the second row could pass on the values of the
        // first, and the "1x" row would find the nickname stored by the row before it.
        StorageTools::removeValuesForKeys(kSignInKeys);
    }
}

// The answer decides value by value: it names a nickname, which replaces the outside one, but no
// picture, so the held picture is stored.
TEST_F(SignInTest, TheBindingAnswersOwnAccountValuesWinOverTheOutsideProfile) {
    PendingProfile profile;
    profile.hold(Value("外号"), Value("http://pic/face.jpg"));
    profile.storeIfBound(Value(Dictionary{{"code", 1}, {"nickname", "站内名"}, {"userid", "qzone_7"}}));
    EXPECT_EQ(StorageTools::valueForKey(keys::kNickname), Value("站内名"));
    EXPECT_EQ(StorageTools::valueForKey(keys::kFaceUrl), Value("http://pic/face.jpg"));
    EXPECT_EQ(StorageTools::valueForKey(keys::kUserId), Value("qzone_7"));
}

TEST_F(SignInTest, ABindingWhoseTokenTheSiteRejectsStoresNothing) {
    // Changes the salt the app signs with after the site was set up, so the two tokens differ and
    // the site answers -2.
    platform::Config::shared().set("salts.bind", Value("another-salt-00000"));
    bridge()->qqLogin();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "loginSuccess:-2");
    expectNoUserStored();
}

TEST_F(SignInTest, AnyMicroblogProfileErrorCodeFailsTheSignIn) {
    for (int code : {10001, 10002, 21332, 100023, 100024}) {
        SCOPED_TRACE(code);
        // The wait below counts recorded events. With the two of the previous code still there, it
        // would return at once and the checks would read old results.
        recorder_->events.clear();
        // The error comes with HTTP status 200, so it can be told only from "error_code" in the
        // body.
        server_->site().outside().failNext("/2/users/show.json", Dictionary{{"error", "failure"}, {"error_code", code}},
                                           200);
        bridge()->sinaWeiboLogin();
        ASSERT_TRUE(waitForEvents(2));
        EXPECT_EQ(events(), (std::vector<std::string>{"thirdSDKLoginSuccess", "loginSuccess:-1"}));
        expectNoUserStored();
    }
    // Looked at after the loop, so it covers all five codes: a failed profile must stop the
    // sign-in before the binding is asked for.
    EXPECT_TRUE(server_->requestLog().entriesForPath("/cooperate/api/outerLoginBind.php").empty());
}

TEST_F(SignInTest, AProfileThatIsNotJsonFailsTheSignIn) {
    // An HTML page in place of the profile ends in the same -1 as an error code sent by the
    // service.
    server_->faults().setForPath("/2/users/show.json", server::Fault::htmlPage(502));
    bridge()->sinaWeiboLogin();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "loginSuccess:-1");
    expectNoUserStored();
}

TEST_F(SignInTest, AQQProfileErrorFailsTheSignIn) {
    // QQ reports failure in "ret", not in "error_code", again under status 200, so a check made
    // for the microblog's answer would miss it.
    server_->site().outside().failNext("/user/get_user_info", Dictionary{{"ret", 100030}, {"msg", "denied"}}, 200);
    bridge()->qqLogin();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events(), (std::vector<std::string>{"thirdSDKLoginSuccess", "loginSuccess:-1"}));
    expectNoUserStored();
}

TEST_F(SignInTest, AQQProfileWithANullNicknameBindsWithTheEmptyName) {
    // The null has to be set before the sign-in, which fetches the profile on its way to the
    // binding.
    server_->site().outside().setProfile(
        "qq", Dictionary{{"nickname", Value::null()}, {"figureurl_1", "{base}/pic/outside/qq-face.png"}});
    bridge()->qqLogin();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "loginSuccess:1");
    auto binds = server_->requestLog().entriesForPath("/cooperate/api/outerLoginBind.php");
    ASSERT_EQ(binds.size(), 1u);
    // A null nickname travels as empty text, not as a word such as "null", and does not stop the
    // binding.
    EXPECT_EQ(binds[0].query.get("name"), Value(""));
    // The site's account names itself; the empty profile name never replaced it.
    EXPECT_EQ(StorageTools::valueForKey(keys::kNickname), recorder_->logins[0]["nickname"]);
}

TEST_F(SignInTest, ABindingThatDoesNotArriveIsAFailure) {
    // Here the profile has already arrived when the connection drops, so its nickname and picture
    // are at hand but must still not be stored.
    server_->faults().setForPath("/cooperate/api/outerLoginBind.php",
                                 server::Fault::of(server::Fault::Kind::DropConnection));
    bridge()->qqLogin();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "loginSuccess:-1");
    expectNoUserStored();
}

TEST_F(SignInTest, ACancelledConsentEndsTheSignInQuietly) {
    allowConsent_ = false;
    bridge()->qqLogin();
    // A cancelled QQ consent sends no event, so the test waits for the hand-off to the outside app
    // instead. The count runs on, hence 2 for the microblog below.
    ASSERT_TRUE(waitForHandOffs(1));
    EXPECT_TRUE(events().empty());

    bridge()->sinaWeiboLogin();
    ASSERT_TRUE(waitForHandOffs(2));
    // Only the microblog tells of its cancelled authorisation; the login screen ignores it.
    EXPECT_EQ(events(), std::vector<std::string>{"sinaWeiboAuthWithWebFinish:YES"});
    expectNoUserStored();
}

TEST_F(SignInTest, TheBindingAddressEscapesEveryOutsideValue) {
    // A uid and a tag that would add query pairs of their own if sent as they are.
    bridge()->outerLoginBind("sina", "a&b=c d", "名字 & co");
    // A direct call to the binding skips the consent and the profile, so a single event is
    // expected.
    ASSERT_TRUE(waitForEvents(1));
    auto binds = server_->requestLog().entriesForPath("/cooperate/api/outerLoginBind.php");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].query.get("uid"), Value("a&b=c d"));
    EXPECT_EQ(binds[0].query.get("name"), Value("名字 & co"));
    // Sent unescaped, "uid=a&b=c d" would be read as uid "a" and a second pair named "b".
    EXPECT_FALSE(binds[0].query.contains("b"));
    // The token was made from the values as they are, so the site accepts it.
    EXPECT_EQ(events().back(), "loginSuccess:1");

    recorder_->events.clear();
    // Unescaped, this would put a second "tag" pair into the query. Escaped, the site gets the
    // whole text as one tag and answers -3.
    bridge()->outerLoginBind("sina&tag=qzone", "1", "x");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events().back(), "loginSuccess:-3");
}

TEST_F(SignInTest, HostileOrBrokenAddressesChangeNothing) {
    // The schemes are put together from the configured ids, so the rows keep matching the
    // addresses that the app listens for.
    const std::string qq = platform::Config::shared().text("outside.qq.appId");
    const std::string microblog = platform::Config::shared().text("outside.weibo.appKey");
    struct Row {
        std::string url;
        // Whether the app takes the address as one of its own, which is not the same as a sign-in.
        // "response/auth" with an empty token is taken yet opens no session, while
        // "response/authority" is not taken, although it begins alike.
        bool taken;
    };
    const std::vector<Row> rows{
        {"", false},
        {"file:///etc/passwd", false},
        {"wb" + microblog + "://response/authority?access_token=t&uid=1", false},
        {"wb" + microblog + "://response/auth?access_token=&uid=", true},
        {"wb" + microblog + "://response/auth?%ZZ=%", true},
        {"tencent" + qq + "://qzapp/mqzone/0?access_token=t", true},
        {"tencent" + qq + "://qzapp/mqzone/0?uid=1&uid=2", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(bridge()->handleOpenURL(row.url), row.taken);
    }
    // Checked after the loop, because no row may leave an event, a session or a stored user, not
    // even those that were taken.
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(bridge()->isSinaWeiboSessionValid());
    expectNoUserStored();
}

TEST_F(SignInTest, TheTokenIsTheSaltedDigestTheSiteExpects) {
    EXPECT_EQ(ThirdSDKManager::getToken("qzone", "42", "名字"),
              server::OuterLoginBindService::expectedToken("qzone", "42", "名字",
                                                           platform::Config::shared().text("salts.bind")));
    EXPECT_EQ(platform::Config::shared().text("salts.bind").size(), 18u);
}

}  // namespace
}  // namespace tavo
