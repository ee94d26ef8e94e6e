/*
 * Checks two services that keep what the server told them in StorageTools: the switches and the
 * one-time activation. SwitchManager turns an answer into stored values, and its static getters
 * read them back, with defaults where nothing is stored. fetch() goes through the server, while
 * other tests hand an answer directly to protocolFinishWithResult. ActiveClientTool keeps sending
 * until a success has stored "yes". resetWorld() plays a restart, after which the stored values
 * are still there.
 */
#include <gtest/gtest.h>

#include "BackgroundTestWorld.h"
#include "app/services/ActiveClientTool.h"
#include "app/services/StorageTools.h"
#include "app/services/SwitchManager.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;
using server::Fault;

class SwitchTest : public testing::BackgroundServicesTest {
protected:
    void SetUp() override {
        BackgroundServicesTest::SetUp();
        manager_ = platform::make<SwitchManager>();
    }
    // The switches are published before the request starts, so the answer already carries them.
    // The stored values may be read once this returns.
    void fetch(Dictionary switches) {
        server_->site().clientApi().setSwitches(std::move(switches));
        manager_->checkSwitch();
        ASSERT_TRUE(waitIdle(*manager_));
    }
    // An accepted answer, code 0, around the given data, so a test varies the data alone.
    static Dictionary answerWith(Value data) { return Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", data}}; }
    // The raw stored value, past the getters, which would hide a missing or unsuitable entry
    // behind a default.
    static Value stored(std::string_view key) { return StorageTools::valueForKey(key); }

    std::shared_ptr<SwitchManager> manager_;
};

TEST_F(SwitchTest, BeforeTheFirstAnswer) {
    // The defaults differ: without a stored value this switch is off while the m3u8 one is on, so
    // a missing entry must not be read as "NO" everywhere.
    EXPECT_FALSE(SwitchManager::checkSwitchForlocaltion());
    EXPECT_TRUE(SwitchManager::checkSwitchM3u8());
    EXPECT_EQ(SwitchManager::getSwitchDuration(), "900000");
    EXPECT_EQ(SwitchManager::getVideoQuality(), std::nullopt);
}

TEST_F(SwitchTest, TheServersSwitchesAreStoredAsTextsAndReadBack) {
    fetch({{"share_default_img", "http://pic.tavo.test/share.jpg"},
           {"switch_reccommend", 2},
           {"switch_m3u8", "0"},
           {"switch_m3u8_duration", 600000},
           {"video_quality", "vga"}});
    EXPECT_EQ(server_->requestLog().entriesOfType("get_switchs").size(), 1u);
    // The stored key differs from the name in the answer, share_default_img; the other switches
    // keep their names.
    EXPECT_EQ(stored("get_Switchs_share_default_image"), Value("http://pic.tavo.test/share.jpg"));
    // The 2 from the answer becomes "YES": any integer other than 0 would be too narrow to test
    // with 1 alone.
    EXPECT_EQ(stored("switch_reccommend"), Value("YES"));
    EXPECT_EQ(stored("switch_m3u8"), Value("NO"));
    // The number is stored as text, and the getter returns it as text too.
    EXPECT_EQ(stored("switch_m3u8_duration"), Value("600000"));
    EXPECT_EQ(stored("video_quality"), Value("vga"));
    EXPECT_TRUE(SwitchManager::checkSwitchForlocaltion());
    EXPECT_FALSE(SwitchManager::checkSwitchM3u8());
    EXPECT_EQ(SwitchManager::getSwitchDuration(), "600000");
    EXPECT_EQ(SwitchManager::getVideoQuality(), "vga");

    // The next answer forces no quality: the forced one ends; the rest stays as it was.
    fetch({{"switch_reccommend", "NO"}});
    // Missing from the answer, the quality is removed from storage. The other switches treat a
    // missing entry as "no change".
    EXPECT_EQ(stored("video_quality"), Value());
    EXPECT_EQ(stored("switch_reccommend"), Value("NO"));
    EXPECT_EQ(stored("switch_m3u8"), Value("NO"));
    EXPECT_EQ(stored("get_Switchs_share_default_image"), Value("http://pic.tavo.test/share.jpg"));
}

TEST_F(SwitchTest, OnOffFollowsTheIntegerValue) {
    // The integer value decides, not the word: the text "YES" has no leading digits, so its value
    // is 0 and it switches off, while "1" and true give 1 and switch on.
    const std::pair<Value, const char*> cases[] = {
        {Value(0), "NO"},  {Value("0"), "NO"}, {Value("NO"), "NO"}, {Value("YES"), "NO"},
        {Value(1), "YES"}, {Value(2), "YES"},  {Value("1"), "YES"}, {Value(true), "YES"},
    };
    for (const auto& [given, expected] : cases) {
        manager_->protocolFinishWithResult(answerWith(Dictionary{{"switch_reccommend", given}, {"switch_m3u8", given}}),
                                           {});
        EXPECT_EQ(stored("switch_reccommend"), Value(expected)) << given.stringValue();
        EXPECT_EQ(stored("switch_m3u8"), Value(expected)) << given.stringValue();
    }
    // Another kind leaves the stored value alone.
    manager_->protocolFinishWithResult(answerWith(Dictionary{{"switch_reccommend", Dictionary{}}}), {});
    // The last case in the loop left "YES", so an untouched value can be told from one reset to
    // "NO".
    EXPECT_EQ(stored("switch_reccommend"), Value("YES"));
}

TEST_F(SwitchTest, NullDataChangesNothingAndOnlyTheFourQualitiesAreForced) {
    // Sets a quality that the next two answers could lose. Data without video_quality would remove
    // it, but null data and absent data are not looked into at all.
    manager_->protocolFinishWithResult(answerWith(Dictionary{{"video_quality", "qqvga"}}), {});
    manager_->protocolFinishWithResult(answerWith(Value::null()), {});
    manager_->protocolFinishWithResult(Dictionary{{"error", Dictionary{{"code", 0}}}}, {});
    EXPECT_EQ(SwitchManager::getVideoQuality(), "qqvga");

    manager_->protocolFinishWithResult(answerWith(Dictionary{{"video_quality", "hd"}}), {});
    EXPECT_EQ(stored("video_quality"), Value("hd"));
    // The filter sits in the getter, not in the storing: "hd" is kept as received and still does
    // not count as a forced quality.
    EXPECT_EQ(SwitchManager::getVideoQuality(), std::nullopt);
    manager_->protocolFinishWithResult(answerWith(Dictionary{{"video_quality", 3}}), {});
    // Kept as a number, unlike the duration, which is turned into text.
    EXPECT_EQ(stored("video_quality"), Value(3));
    EXPECT_EQ(SwitchManager::getVideoQuality(), std::nullopt);
}

TEST_F(SwitchTest, AFailedRequestKeepsTheStoredSwitches) {
    fetch({{"switch_m3u8", 0}, {"video_quality", "qvga"}});
    server_->faults().setForType("get_switchs", Fault::of(Fault::Kind::HtmlPage));
    // Applied, this 1 would turn the stored "NO" into "YES", and the missing quality would remove
    // "qvga". Both staying shows that nothing of the failed answer was used.
    fetch({{"switch_m3u8", 1}});
    EXPECT_EQ(stored("switch_m3u8"), Value("NO"));
    EXPECT_EQ(SwitchManager::getVideoQuality(), "qvga");
    // A restart reads the same switches.
    platform::testing::resetWorld();
    // The default for this switch is true, so false after the restart can only come from storage.
    EXPECT_FALSE(SwitchManager::checkSwitchM3u8());
}

class ActivationTest : public testing::BackgroundServicesTest {
protected:
    // A running total for the test, so a step that sends nothing shows as an unchanged number.
    std::size_t activationsSent() const { return server_->requestLog().entriesOfType("active_client").size(); }
    void activate(ActiveClientTool& tool) {
        tool.activeClient();
        ASSERT_TRUE(waitIdle(tool));
    }
};

TEST_F(ActivationTest, SentAtEveryActivationUntilOneSucceeded) {
    auto tool = platform::make<ActiveClientTool>();
    server_->faults().setForType("active_client", Fault::htmlPage(502).times(1));
    activate(*tool);
    EXPECT_EQ(activationsSent(), 1u);
    EXPECT_EQ(StorageTools::valueForKey("has_active"), Value());

    // Without a network no request goes out. The total of 2 after the next attempt, and not 3,
    // confirms it.
    setReachability(0);
    activate(*tool);
    EXPECT_EQ(StorageTools::valueForKey("has_active"), Value());
    setReachability(2);

    // A refusal ("error"."code" not 0) is no activation either.
    server_->faults().setForType("active_client", Fault::errorWithCode(1004).times(1));
    activate(*tool);
    EXPECT_EQ(activationsSent(), 2u);
    EXPECT_EQ(StorageTools::valueForKey("has_active"), Value());

    activate(*tool);
    EXPECT_EQ(activationsSent(), 3u);
    // Written on success alone; this exact text is what later activations look for.
    EXPECT_EQ(StorageTools::valueForKey("has_active"), Value("yes"));

    // Never again, not after a restart either.
    activate(*tool);
    platform::testing::resetWorld();
    // A new tool has no memory of the earlier success, so the stored "yes" is what holds it back.
    auto restarted = platform::make<ActiveClientTool>();
    restarted->activeClient();
    EXPECT_EQ(activationsSent(), 3u);
}

TEST_F(ActivationTest, AnyOtherStoredValueStillSends) {
    // The comparison is exact: capital "YES" does not count as done, so the request is sent and
    // its success overwrites the entry with "yes".
    StorageTools::saveValueWithKey("has_active", "YES");
    auto tool = platform::make<ActiveClientTool>();
    activate(*tool);
    EXPECT_EQ(activationsSent(), 1u);
    EXPECT_EQ(StorageTools::valueForKey("has_active"), Value("yes"));
}

}  // namespace
}  // namespace tavo
