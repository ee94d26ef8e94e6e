/*
 * Drives the update check and the rating request against a test server and a simulated clock, then
 * looks at the dialogs, opened addresses and stored values they leave behind. A test publishes a
 * version, check() sends the request and waits for its end, and tap() answers the newest dialog.
 * Moving the main run loop forward brings delayed work and waiting periods due. Answered dialogs
 * stay in dialogs_, so its size is a running total for the test. The waiting times live in
 * StorageTools, where a test can read them or write them beforehand.
 */
#include <gtest/gtest.h>

#include "BackgroundTestWorld.h"
#include "app/services/AppCommentTools.h"
#include "app/services/AppUpdateTools.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;
using server::Fault;

// In seconds, the unit RunLoop::advance takes; the waiting week is 7 * 86400 = 604800.
constexpr double kDay = 86400;

// Keeps the codes in order of arrival, so a repeated or absent call shows up as well as a wrong
// value.
struct UpdateListener : AppUpdateToolsDelegate {
    std::vector<std::int32_t> heard;
    void needToUpdate(std::int32_t isNeedToUpdate) override { heard.push_back(isNeedToUpdate); }
};

class PromptTest : public testing::BackgroundServicesTest {
protected:
    void SetUp() override {
        BackgroundServicesTest::SetUp();
        // The local side of the comparison: 4.1.2 equals a published 412, so 413 and 500 are
        // newer.
        platform::Bundle::main()->setInfoValue("CFBundleVersion", "4.1.2");
        tools_ = AppUpdateTools::sharedInstance();
        tools_->setDelegate(listener_);
    }
    void TearDown() override {
        // The server outlives a single test, so a published 413 or 500 would carry over; 100 is
        // older than 4.1.2 and brings up no dialog.
        server_->site().clientApi().setVersion("100", "");
        BackgroundServicesTest::TearDown();
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the test's later checks
    // still run.
    void check(std::int32_t type) {
        tools_->checkUpdateForType(type);
        ASSERT_TRUE(waitIdle(*tools_));
    }
    // The user's answer to the newest dialog.
    void tap(const std::string& title) {
        // back() on an empty container is undefined, so a missing dialog has to end the helper
        // here.
        ASSERT_FALSE(dialogs_.empty());
        const AlertPrompt& prompt = dialogs_.back();
        if (title == prompt.cancelButtonTitle)
            prompt.onCancelButton();
        else if (title == prompt.otherButtonTitle)
            prompt.onOtherButton();
        else
            FAIL() << "no button " << title;
    }
    static void advanceDays(double days) { platform::RunLoop::main().advance(days * kDay); }

    std::shared_ptr<AppUpdateTools> tools_;
    std::shared_ptr<UpdateListener> listener_ = std::make_shared<UpdateListener>();
};

TEST_F(PromptTest, VersionsCompareAsTheServerPublishesThem) {
    // A server value without dots is compared as if 4.1.2 read 412, so 413 is newer and 412 is
    // not. Dotted texts go part by part and by number: 4.1.10 beats 4.1.2 because 10 > 2, and 4.1
    // equals 4.1.0. A null is not newer than 4.1.2 yet is newer than 0.9, so it does not simply
    // mean "no update".
    struct Case {
        const char* local;
        Value server;
        bool newer;
    } cases[] = {
        {"4.1.2", Value(413), true},      {"4.1.2", Value(412), false},   {"4.1.2", Value("500"), true},
        {"4.1.2", Value(), false},        {"0.9", Value(), true},         {"4.1.2", Value(Dictionary{}), false},
        {"4.1.2", Value("4.1.10"), true}, {"4.9", Value("4.10.0"), true}, {"4.10.0", Value("4.9"), false},
        {"4.10", Value("4.9.1"), false},  {"4.9.1", Value("4.10"), true}, {"4.1", Value("4.1.0"), false},
    };
    for (const auto& c : cases) {
        platform::Bundle::main()->setInfoValue("CFBundleVersion", c.local);
        EXPECT_EQ(AppUpdateTools::isNeedUpdate(c.server), c.newer) << c.local << " against " << c.server.stringValue();
    }
}

TEST_F(PromptTest, ANewerVersionShowsTheDialogAndTheStoreOpensHalfASecondAfterTheTap) {
    server_->site().clientApi().setVersion("413", "修复了播放问题");
    check(AppUpdateTools::kCheckAtStart);
    // The code 2 goes with a newer version; the delegate hears it and the tool keeps it for later
    // readers.
    EXPECT_EQ(listener_->heard, std::vector<std::int32_t>{2});
    EXPECT_EQ(tools_->isNeedToUpdate(), 2);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].title, "升级提示!");
    EXPECT_EQ(dialogs_[0].message, "修复了播放问题");
    // The confirming button sits in the cancel slot, so tapping it runs onCancelButton, and the
    // refusal runs onOtherButton.
    EXPECT_EQ(dialogs_[0].cancelButtonTitle, "确定");
    EXPECT_EQ(dialogs_[0].otherButtonTitle, "取消");
    // The flag stays up until a button is tapped, and either button takes it down.
    EXPECT_TRUE(tools_->isDialogShowed());

    // A second answer while the dialog is up shows no second one.
    check(AppUpdateTools::kCheckFromSettings);
    EXPECT_EQ(dialogs_.size(), 1u);

    tap("确定");
    EXPECT_FALSE(tools_->isDialogShowed());
    // 0.49 and then 0.01 make exactly the half second, so both the wait and its end are pinned.
    platform::RunLoop::main().advance(0.49);
    EXPECT_TRUE(opened_.empty());
    platform::RunLoop::main().advance(0.01);
    EXPECT_EQ(opened_, std::vector<std::string>{"itms-apps://store.tavo.test/app/tavo/id600000001?mt=8"});
}

TEST_F(PromptTest, ADeclinedUpdateWaitsSevenDaysAtStartButNotOnTheSettingsPage) {
    server_->site().clientApi().setVersion("500", "");
    check(AppUpdateTools::kCheckAtStart);
    ASSERT_EQ(dialogs_.size(), 1u);
    // With an empty published text the dialog falls back to this built-in message.
    EXPECT_EQ(dialogs_[0].message, "检测到你当前使用的版本不是最新版本，是否决定更新？");
    tap("取消");
    EXPECT_FALSE(tools_->isDialogShowed());
    // The waiting week is counted from the moment of the refusal, not from the check that led to
    // it.
    EXPECT_DOUBLE_EQ(StorageTools::valueForKey("last_update_reject_time").doubleValue(),
                     platform::Date::now().timeIntervalSince1970);

    advanceDays(3);
    check(AppUpdateTools::kCheckAtStart);
    // The delegate hears of the newer version during the waiting period too; only the dialog is
    // held back.
    EXPECT_EQ(listener_->heard, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(dialogs_.size(), 1u);

    check(AppUpdateTools::kCheckFromSettings);
    ASSERT_EQ(dialogs_.size(), 2u);
    // This second refusal, on day three, starts the week afresh. Were the first one still
    // counting, the check just before day ten would already show a dialog.
    tap("取消");

    platform::RunLoop::main().advance(7 * kDay - 1);  // one second short of the week
    check(AppUpdateTools::kCheckAtStart);
    EXPECT_EQ(dialogs_.size(), 2u);
    platform::RunLoop::main().advance(1);
    // Exactly seven days is enough; the limit itself belongs to the time when asking is allowed.
    check(AppUpdateTools::kCheckAtStart);
    EXPECT_EQ(dialogs_.size(), 3u);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(PromptTest, UpToDateAndFailedChecksOnlyTellTheDelegate) {
    server_->site().clientApi().setVersion("412", "");
    check(AppUpdateTools::kCheckFromSettings);
    // One use, so the fault is gone after the next request.
    server_->faults().setForType("get_version", Fault::htmlPage(502).times(1));
    check(AppUpdateTools::kCheckFromSettings);
    // Hands an answer straight to the tool, without a request: accepted, but with null data. It
    // counts as up to date, hence the final 1 in the list, while the failed request before it gave
    // 0.
    tools_->protocolFinishWithResult(Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", Value::null()}}, {});
    EXPECT_EQ(listener_->heard, (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(PromptTest, OlderSystemsGetTheOlderStoreAddresses) {
    platform::Device::current()->setSystemVersion("6.1.3");
    EXPECT_EQ(StorePage::updateUrl(),
              "itms-apps://store.tavo.test/WebObjects/MZStore.woa/wa/viewSoftware?id=600000001");
    EXPECT_EQ(StorePage::reviewUrl(),
              "itms-apps://reviews.tavo.test/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id="
              "600000001");
    platform::Device::current()->setSystemVersion("10.0");  // sorts before "7.0" as text
    EXPECT_NE(StorePage::updateUrl().find("viewSoftware"), std::string::npos);
    platform::Device::current()->setSystemVersion("7.1");
    // From system 7 on, reviewing and updating lead to the same page; below it they have separate
    // addresses.
    EXPECT_EQ(StorePage::reviewUrl(), StorePage::updateUrl());
}

TEST_F(PromptTest, RatingAsksAWeekAfterTheFirstStartAndAtMostWeeklyAfterEachAnswer) {
    // Fetches the shared tool anew at each call and keeps no reference, so between calls the test
    // does nothing to keep it alive.
    auto checkComment = [] { AppCommentTools::sharedAppCommentTools()->checkAppComment(); };
    checkComment();
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(StorageTools::valueForKey("comment_times"), Value(0));
    // The first check writes the current time as if a refusal had just happened, so the first wait
    // follows the same rule as later ones. The number is the clock's starting time.
    EXPECT_DOUBLE_EQ(StorageTools::valueForKey("last_comment_reject_time").doubleValue(), 1'800'000'000.0);

    platform::RunLoop::main().advance(7 * kDay - 1);
    checkComment();
    EXPECT_TRUE(dialogs_.empty());
    platform::RunLoop::main().advance(1);
    checkComment();
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].title, "");
    EXPECT_EQ(dialogs_[0].message, "冰天雪地360度跪求好评，亲，赏一个吧!");
    tap("无情的走开");

    // Six days and then one more: the week runs from the refusal above, not from the first start.
    advanceDays(6);
    checkComment();
    EXPECT_EQ(dialogs_.size(), 1u);
    advanceDays(1);
    checkComment();
    ASSERT_EQ(dialogs_.size(), 2u);
    tap("赏个好评");  // the tool lives on in the dialog although nobody else holds it
    // This key is already up to date when the tap returns, before the store opens. comment_times
    // is a separate entry despite the similar name, and is read after the half second.
    EXPECT_EQ(StorageTools::valueForKey("comment_time"), Value(1));
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(opened_, std::vector<std::string>{"itms-apps://store.tavo.test/app/tavo/id600000001?mt=8"});
    EXPECT_EQ(StorageTools::valueForKey("comment_times"), Value(1));

    advanceDays(7);
    checkComment();
    ASSERT_EQ(dialogs_.size(), 3u);
    tap("赏个好评");
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(StorageTools::valueForKey("comment_time"), Value(2));
    // Thirty days is far beyond the week, so the waiting period is not what keeps the dialog away
    // after the second visit.
    advanceDays(30);
    checkComment();
    EXPECT_EQ(dialogs_.size(), 3u);
}

TEST_F(PromptTest, ThreeReviewVisitsEndTheRatingPrompt) {
    StorageTools::saveValueWithKey("comment_times", 3);
    // Zero puts the last answer far in the past, so the week is over and comment_times alone
    // decides: 3 stays silent, 2 still asks.
    StorageTools::saveValueWithKey("last_comment_reject_time", 0.0);
    AppCommentTools::sharedAppCommentTools()->checkAppComment();
    EXPECT_TRUE(dialogs_.empty());
    StorageTools::saveValueWithKey("comment_times", 2);
    AppCommentTools::sharedAppCommentTools()->checkAppComment();
    EXPECT_EQ(dialogs_.size(), 1u);
}

}  // namespace
}  // namespace tavo
