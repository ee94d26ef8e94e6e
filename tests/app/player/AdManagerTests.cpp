#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/player/AdManager.h"
#include "app/player/VQAdManager.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/Json.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/TransfersSettled.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/UnboundedAnswers.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using server::Fault;

// An empty optional is the decision to play without ads, which is a different outcome from a
// failure, so the two are kept apart. heard() counts both, so a wait ends on whichever comes and
// the test then checks which one it was.
struct DecisionRecorder : VQAdManagerDelegate {
    std::vector<std::optional<AdModule::List>> decisions;
    std::vector<Dictionary> failures;
    void adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) override { decisions.push_back(modules); }
    void adManagerFaild(const Dictionary& failure) override { failures.push_back(failure); }
    std::size_t heard() const { return decisions.size() + failures.size(); }
};

class AdManagerTest : public StandInServerTest {
protected:
    // The base class comes first because server_ is used right after it. With the switch on, one
    // ad and no fixed body, a plain cycle ends in a list of one module; tests that need another
    // answer change this after SetUp.
    void SetUp() override {
        StandInServerTest::SetUp();
        server_->site().ads().setSwitch(true);
        server_->site().ads().setAdCount(1);
        server_->site().ads().setAnswerBody(std::nullopt);
        manager_ = platform::make<VQAdManager>();
        recorder_ = std::make_shared<DecisionRecorder>();
        manager_->setDelegate(recorder_);
        video_ = Video::videoWithDictionary({{"flvid", "100199"}, {"title", "片"}});
    }
    // The fixed body is taken back and the manager released while the base fixture is still up,
    // since server_ belongs to it.
    void TearDown() override {
        server_->site().ads().setAnswerBody(std::nullopt);
        manager_.reset();
        StandInServerTest::TearDown();
    }
    // The count is the total the recorder holds, not the number of new answers: a second request
    // in the same test needs waitHeard(2), unless the recorder was cleared in between. False means
    // that the fail-safe time ran out.
    bool waitHeard(std::size_t count = 1) {
        return platform::RunLoop::main().runUntil([&] { return recorder_->heard() >= count; }, kRealTimeFailSafe);
    }
    // Waits until the server has answered `count` switch requests.
    bool waitSwitches(std::size_t count) {
        return platform::RunLoop::main().runUntil(
            [&] { return server_->requestLog().entriesOfType("ad_switch").size() >= count; }, kRealTimeFailSafe);
    }
    // A failed ASSERT returns from this helper alone; the test is marked as failed but carries on
    // after the call.
    void settle() { ASSERT_TRUE(testing::settleTransfers()); }

    std::shared_ptr<VQAdManager> manager_;
    std::shared_ptr<DecisionRecorder> recorder_;
    std::shared_ptr<Video> video_;
};

// Counts on no "ad_switch" being stored at the start, so the decision has to wait for the server:
// the switch answer comes first, then one ad request, then the list.
TEST_F(AdManagerTest, TheFirstSwitchAnswerDecidesAndIsStored) {
    manager_->requestAdSwitch(video_);
    ASSERT_TRUE(waitHeard());
    ASSERT_TRUE(recorder_->decisions[0].has_value());
    EXPECT_EQ(recorder_->decisions[0]->size(), 1u);
    EXPECT_EQ(StorageTools::valueForKey("ad_switch"), Value("1"));  // the number 1, as text
    EXPECT_EQ(server_->requestLog().entriesOfType("ad").size(), 1u);
}

// The stored "0" and the server's answer of 1 differ on purpose, so the decision shows which of
// them was used. An empty decision can only come from the stored one here.
TEST_F(AdManagerTest, AStoredSwitchDecidesAtOnceAndTheAnswerCountsFromTheNextCycle) {
    StorageTools::saveValueWithKey("ad_switch", Value("0"));
    manager_->requestAdSwitch(video_);
    ASSERT_EQ(recorder_->decisions.size(), 1u);  // at once
    EXPECT_FALSE(recorder_->decisions[0].has_value());
    // The decision came without the network, so this wait is what proves that the switch was asked
    // for all the same. The settling after it lets the client read and store the answer before
    // storage is checked.
    ASSERT_TRUE(waitSwitches(1));
    settle();
    EXPECT_EQ(StorageTools::valueForKey("ad_switch"), Value("1"));
    EXPECT_EQ(recorder_->heard(), 1u);  // the answer decides nothing more

    manager_->requestAdSwitch(video_);  // the next cycle asks for ads
    ASSERT_TRUE(waitHeard(2));
    ASSERT_TRUE(recorder_->decisions[1].has_value());
}

TEST_F(AdManagerTest, TheTopicPlayerHasNoAdsAndAsksNothing) {
    settle();  // a request an earlier test left on its way lands first
    // Compared as a difference, because the log may already hold switch requests that this test
    // did not send.
    const auto askedBefore = server_->requestLog().entriesOfType("ad_switch").size();
    manager_->setType(VQAdManager::kTypeTopicPlayer);
    manager_->requestAdSwitch(video_);
    ASSERT_EQ(recorder_->decisions.size(), 1u);
    EXPECT_FALSE(recorder_->decisions[0].has_value());
    // Gives a request sent by mistake the time to reach the log; without it the count could match
    // too early.
    settle();
    EXPECT_EQ(server_->requestLog().entriesOfType("ad_switch").size(), askedBefore);
}

// Each body is given whole to the ad request, and empty aids mean a decision without ads. In the
// first case the element of type 2 is passed over, the text "1" counts as type 1, and the number 7
// is read as "7". The later element of type 1 is not merged in, so "x" must not appear. The other
// bodies are unusable in various ways and still end in a decision, not in a failure.
TEST_F(AdManagerTest, TheAnswersShapeDecides) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::vector<std::string>> aids;
    } cases[] = {
        {"the first element of type 1",
         R"([{"type":2,"ad_list":[{"aid":"9"}]},{"type":"1","ad_list":[{"aid":7},{"aid":"8"}]},{"type":1,"ad_list":[{"aid":"x"}]}])",
         std::vector<std::string>{"7", "8"}},
        {"an empty list", R"([{"type":"1","ad_list":[]}])", std::nullopt},
        {"a list that is no list", R"([{"type":"1","ad_list":{"aid":"7"}}])", std::nullopt},
        {"no element of type 1", R"([{"type":"2","ad_list":[{"aid":"7"}]}])", std::nullopt},
        {"not a list", R"({"type":"1","ad_list":[{"aid":"7"}]})", std::nullopt},
        {"an HTML page", "<html><body>busy</body></html>", std::nullopt},
        {"no JSON at all", "[{\"type\":", std::nullopt},
    };
    StorageTools::saveValueWithKey("ad_switch", Value("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the count again, so that waitHeard() waits for this case's answer and index 0 is
        // this case's decision.
        recorder_->decisions.clear();
        server_->site().ads().setAnswerBody(c.body);
        manager_->requestAd(video_);
        ASSERT_TRUE(waitHeard());
        ASSERT_EQ(recorder_->decisions[0].has_value(), c.aids.has_value());
        if (!c.aids) continue;
        std::vector<std::string> aids;
        // A module without an aid shows up as "-" in the comparison instead of being passed over.
        for (const auto& module : *recorder_->decisions[0]) aids.push_back(module->aid().value_or("-"));
        EXPECT_EQ(aids, *c.aids);
    }
}

// A dropped connection must reach the delegate as a failure, unlike an unusable answer, which is a
// decision without ads. The first half breaks the ad request, the second the switch request.
TEST_F(AdManagerTest, AFailureOtherThanATimeOutFailsTheDecision) {
    StorageTools::saveValueWithKey("ad_switch", Value("1"));
    server_->faults().setForPath("/api/", Fault::of(Fault::Kind::DropConnection));
    manager_->requestAd(video_);
    ASSERT_TRUE(waitHeard());
    ASSERT_EQ(recorder_->failures.size(), 1u);
    EXPECT_EQ(recorder_->failures[0].get("NetworkResultType"), Value(2));

    // Nothing stored and a switch that cannot be reached: the engine fails too.
    StorageTools::removeValueForKey("ad_switch");
    server_->faults().setForPath("/phtml/switch.phtml", Fault::of(Fault::Kind::DropConnection));
    manager_->requestAdSwitch(video_);
    // The failure of the first half is still in the recorder, so the second one is number two.
    ASSERT_TRUE(waitHeard(2));
    EXPECT_EQ(recorder_->failures.size(), 2u);
}

// An answer that inflates or runs on past its largest size (64 KB for the switch, 256 KB for
// the ads), whether a gzip bomb or a chunked body that goes on, is not read: the cycle plays
// without ads, as after an answer that says nothing usable, and such a switch answer stores
// nothing. One within its size is read, blanks and all.
TEST_F(AdManagerTest, AnAnswerPastItsLargestSizePlaysTheCycleWithoutAds) {
    // The one decision after the request at `path` was so answered.
    auto decisionWith = [&](const Fault& fault, const char* path,
                            const std::function<void()>& ask) -> std::optional<AdModule::List> {
        // Failures are not cleared, so one from an earlier round would also fail the check below.
        recorder_->decisions.clear();
        // The fault is used up by one request. In the switch rounds the ad request that may follow
        // is therefore answered normally.
        server_->faults().setForPath(path, fault.times(1));
        ask();
        EXPECT_TRUE(waitHeard());
        EXPECT_TRUE(recorder_->failures.empty());
        EXPECT_EQ(recorder_->decisions.size(), 1u);
        // An ASSERT cannot be used in a lambda that returns a value, and EXPECT goes on after a
        // mismatch, so this check keeps the index below within range.
        if (recorder_->decisions.size() != 1) return std::nullopt;
        return recorder_->decisions[0];
    };
    // 64 << 10 is 65536 bytes. An answer within it turns the switch on, is stored and leads to a
    // list of ads; one past it gives no ads and leaves "ad_switch" absent.
    for (const auto& answer : answersAround(64 << 10)) {
        SCOPED_TRACE("switch: " + answer.name);
        // A round whose answer was read has stored the switch; left in place, it would decide the
        // next round before the faulted answer arrived.
        StorageTools::removeValueForKey("ad_switch");  // the first cycle waits for the switch
        const auto decision =
            decisionWith(answer.fault, "/phtml/switch.phtml", [&] { manager_->requestAdSwitch(video_); });
        EXPECT_EQ(decision.has_value(), answer.withinTheSize);
        EXPECT_EQ(StorageTools::valueForKey("ad_switch").isNilOrNull(), !answer.withinTheSize);
        settle();  // nothing of this cycle lands in the next
    }
    for (const auto& answer : answersAround(256 << 10)) {
        SCOPED_TRACE("ads: " + answer.name);
        // The switch rounds leave the value stored or absent depending on their last answer, so it
        // is set anew here.
        StorageTools::saveValueWithKey("ad_switch", Value("1"));
        const auto decision = decisionWith(answer.fault, "/api/", [&] { manager_->requestAd(video_); });
        EXPECT_EQ(decision.has_value(), answer.withinTheSize);
        settle();
    }
}

// The delay keeps the answer on its way while the request is cancelled. Settling then lets
// anything still under way finish, so a late decision or failure would be counted.
TEST_F(AdManagerTest, ACancelledRequestTellsNothing) {
    StorageTools::saveValueWithKey("ad_switch", Value("1"));
    server_->faults().setForPath("/api/", Fault::delay(0.3));
    manager_->requestAd(video_);
    manager_->cancelAllRequest();
    settle();
    EXPECT_EQ(recorder_->heard(), 0u);
}

TEST_F(AdManagerTest, EveryAdAddressIsNew) {
    std::set<std::string> addresses;
    for (int i = 0; i < 20; ++i) addresses.insert(VQAdManager::adRequestUrl());
    // The set merges equal addresses. Random digits may repeat, so up to four repeats in twenty
    // are allowed instead of asking for twenty different ones.
    EXPECT_GT(addresses.size(), 15u);
    for (const auto& address : addresses) {
        // The 5 is the length of "/api/", so part begins just after it and the digits run up to
        // the next slash. The file name "api.ad_167.json" has no slash after "api" and cannot be
        // taken for the marker.
        const auto part = address.substr(address.find("/api/") + 5);
        const auto digits = part.substr(0, part.find('/'));
        EXPECT_EQ(digits.size(), 16u) << address;  // ten of time and six random ones
        EXPECT_TRUE(part.ends_with("/api.ad_167.json"));
    }
}

// The texts hold quotes, a brace, a backslash and a line break, which would end a string early if
// they were pasted in unescaped. The tags text would even add a second "vid". Parsing the result
// and getting the same texts back shows that each was escaped.
TEST_F(AdManagerTest, TheRequestIsWrittenSoThatNoFieldCanBreakIt) {
    auto video = Video::videoWithDictionary(
        {{"flvid", "1\"}"}, {"title", "a \"b\" \\ c\n"}, {"tags", "x\",\"vid\":\"evil"}, {"cid", 3}});
    video->setDuration(std::nullopt);
    auto json = platform::json::parse(VQAdManager::adRequestJson(*video));
    ASSERT_TRUE(json);
    const Value& info = (*json)["video_info"];
    EXPECT_EQ(info["vid"], Value("1\"}"));
    EXPECT_EQ(info["title"], Value("a \"b\" \\ c\n"));
    EXPECT_EQ(info["tag"], Value("x\",\"vid\":\"evil"));
    EXPECT_EQ(info["duration"], Value(""));  // absent values are empty texts
    EXPECT_EQ(info["user_id"], Value(""));
    // The keys are compared as a sequence, so a change in their order fails as well as a missing
    // or added one.
    EXPECT_EQ(info.dictionary().keys(),
              (std::vector<std::string>{"vid", "tag", "title", "duration", "user_id", "cid", "opera_id"}));

    // The user part is built from stored values, and this form uses the key "userid", while the
    // older request further down uses "user_id".
    StorageTools::saveValueWithKey("user_hex", Value("hex"));
    StorageTools::saveValueWithKey("userid", Value("u\"1"));
    StorageTools::saveValueWithKey("nickname", Value("昵称"));
    auto user = platform::json::parse(VQAdManager::paramWithUserInfo());
    ASSERT_TRUE(user);
    EXPECT_EQ((*user)["userid"], Value("u\"1"));
    EXPECT_EQ((*user)["nickname"], Value("昵称"));
    EXPECT_EQ((*user)["user_hex"], Value("hex"));
}

// Numbers become texts (7 is "7", 15.5 is "15.5"), while a null and a list in a text field both
// read as absent. Of the three viewurl entries "junk" is dropped and two stay, the second without
// a url. A dictionary where a list belongs reads as absent, and the text beside the ad is not
// counted as a module.
TEST_F(AdManagerTest, ModulesReadTextsNumbersAndListsAsTheirFieldsSay) {
    auto modules = AdModule::adModulesWithDictionary(platform::json::parse(R"([
        {"aid": 7, "play_url": "http://a/v.mp4", "duration": 15.5, "clickurl": null, "urlagrs": ["x"],
         "viewurl": [{"pos": 3, "url": "http://a/1"}, "junk", {"pos": "5"}], "acs_viewurl": {"pos": 1}},
        "not an ad"
    ])")
                                                         .value());
    ASSERT_TRUE(modules);
    ASSERT_EQ(modules->size(), 1u);
    const auto& module = *modules->front();
    EXPECT_EQ(module.aid(), "7");
    EXPECT_EQ(module.duration(), "15.5");
    EXPECT_FALSE(module.clickurl());
    EXPECT_FALSE(module.urlagrs());
    ASSERT_TRUE(modules->front()->viewurl());
    ASSERT_EQ(modules->front()->viewurl()->size(), 2u);
    EXPECT_EQ(modules->front()->viewurl()->at(0)->pos(), "3");
    EXPECT_FALSE(modules->front()->viewurl()->at(1)->url());
    EXPECT_FALSE(modules->front()->acs_viewurl());
    // Input of the wrong shape as a whole gives no value, not an empty list.
    EXPECT_FALSE(AdModule::adModulesWithDictionary(Value(Dictionary{})));
    EXPECT_FALSE(Exposure::exposuresWithDictionary(Value("x")));
}

TEST_F(AdManagerTest, TheSiteReportsCarryTheAdIdAndTheModulesArguments) {
    auto module = AdModule::adModuleWithDictionary(
        {{"acs_clickurl", server_->baseUrl() + "/ad/acs_click/7001"}, {"urlagrs", "vid=1&aid=7001"}});
    // The click goes to the module's own acs_clickurl, with "acsuid" and the arguments from
    // urlagrs added to the query. The user exposure is sent to the address it is given, and the
    // comparison of its whole query below would catch any added argument.
    manager_->requestTavoClick(*module);
    manager_->requestTavoExposure(*module, server_->baseUrl() + "/ad/acs_view/7001/5");
    manager_->requestUserExposure(3.2, server_->baseUrl() + "/ad/view/7001/3?k=v");
    // Wait for the three reports themselves: other requests (one left over from an earlier
    // test, say) may reach the log first, so a count alone could stop too early.
    const auto arrived = [&](const std::string& path) { return !server_->requestLog().entriesForPath(path).empty(); };
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return arrived("/ad/acs_click/7001") && arrived("/ad/view/7001/3") && arrived("/ad/acs_view/7001/5"); },
        kRealTimeFailSafe));
    auto click = server_->requestLog().entriesForPath("/ad/acs_click/7001");
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].query.get("acsuid").stringValue(), VQAdManager::acsuid());
    EXPECT_EQ(click[0].query.get("vid").stringValue(), "1");
    auto user = server_->requestLog().entriesForPath("/ad/view/7001/3");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].query, (Dictionary{{"k", "v"}}));  // the address as given, no position
    EXPECT_EQ(server_->requestLog().entriesForPath("/ad/acs_view/7001/5").size(), 1u);
}

// The older request: the same kind of form, written whole, its absent details null; it
// goes out and whatever comes back is dropped.
TEST_F(AdManagerTest, TheOlderRequestIsWrittenWholeAndItsAnswerDropped) {
    auto video = Video::videoWithDictionary({{"flvid", "1\"}"}, {"title", "a \"b\" \\ c\n"}, {"cid", 3}});
    video->setDuration(std::nullopt);
    StorageTools::saveValueWithKey("user_id", Value("u\"7"));
    auto json = platform::json::parse(AdManager::requestJson(*video));
    ASSERT_TRUE(json);
    const Value& info = (*json)["video_info"];
    EXPECT_EQ(info["vid"], Value("1\"}"));
    EXPECT_EQ(info["title"], Value("a \"b\" \\ c\n"));
    // Absent details are null here, where the newer form writes empty texts.
    EXPECT_TRUE(info["duration"].isNull());
    EXPECT_TRUE(info["tag"].isNull());
    EXPECT_EQ((*json)["user_info"].dictionary(), (Dictionary{{"user_id", "u\"7"}}));
    EXPECT_EQ((*json)["client_info"]["acsuid"], Value(VQAdManager::acsuid()));

    auto older = platform::make<AdManager>();
    older->requestAd(*video);
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return !server_->requestLog().entriesForPath(AdManager::kOlderAdPath).empty(); }, kRealTimeFailSafe));
    // The log entry appears before the client has read the answer, and answersRead() below needs
    // that to have happened.
    ASSERT_TRUE(settleTransfers());
    const auto asked = server_->requestLog().entriesForPath(AdManager::kOlderAdPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "POST");
    // Both sides are compared as parsed values, so the form field must carry the same content as
    // requestJson(), whatever its spacing.
    EXPECT_EQ(platform::json::parse(asked[0].query.get("json").stringValue()), json);
    EXPECT_EQ(older->answersRead(), 1);
}

}  // namespace
}  // namespace tavo::testing
