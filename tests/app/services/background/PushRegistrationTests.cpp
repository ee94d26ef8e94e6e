/*
 * Registers a device token with the push address of the test server and checks the request sent
 * and which of two callbacks is heard. upload() gives the shared registrar a target with its
 * success and failure methods, and settle() must run before the counts are read, because the
 * answer arrives through the main run loop. A fault set for the path beforehand decides how the
 * server answers. The registrar reports to the latest target given and does not keep it alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BackgroundTestWorld.h"
#include "app/services/DeviceTokenTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UrlEncoding.h"
#include "tests/support/UnboundedAnswers.h"

namespace tavo {
namespace {
using platform::Value;
using server::Fault;

// Counts calls instead of setting flags, so a callback that ran twice, or both callbacks running
// for one upload, can be told apart from a single call.
struct Registrant : platform::Object {
    TAVO_OBJECT(Registrant, platform::Object)
public:
    int successes = 0;
    int failures = 0;
    void registered() { ++successes; }
    void refused() { ++failures; }
};

class PushRegistrationTest : public testing::BackgroundServicesTest {
protected:
    static constexpr const char* kToken = "6c0d0a1b2c3d4e5f60718293a4b5c6d7e8f90112233445566778899aabbccddee";

    void SetUp() override {
        BackgroundServicesTest::SetUp();
        registrar_ = DeviceTokenTools::sharedDeviceTokenTools();
    }
    void upload(const std::shared_ptr<Registrant>& target, const std::string& token = kToken) {
        registrar_->uploadDeviceTokenWithTarget(target, &Registrant::registered, &Registrant::refused, token);
    }
    // Until the registrar has nothing in flight and what it posted has run.
    void settle() {
        // An empty queue is not enough: the callback is posted to the main loop and may still be
        // waiting there when the count reaches 0. The drain afterwards runs it.
        ASSERT_TRUE(
            platform::RunLoop::main().runUntil([&] { return registrar_->requestQueue()->operationCount() == 0; }));
        platform::RunLoop::main().drain();
    }

    std::shared_ptr<DeviceTokenTools> registrar_;
    std::shared_ptr<Registrant> target_ = platform::make<Registrant>();
};

TEST_F(PushRegistrationTest, TheTokenIsRegisteredWithTheBuildAndTheDevice) {
    upload(target_);
    settle();
    EXPECT_EQ(target_->successes, 1);
    EXPECT_EQ(target_->failures, 0);
    EXPECT_EQ(server_->site().push().lastTarget(), kToken);

    const auto records = server_->requestLog().entriesForPath("/api/api.mqtt.php");
    ASSERT_EQ(records.size(), 1u);
    const auto& query = records[0].query;
    std::vector<std::string> names;
    // The names come from a freshly built address because parseQuery yields the pairs in order,
    // which pins the order of the parameters as well as their presence. The values below are read
    // from the request the server logged.
    const std::string url = DeviceTokenTools::registrationUrl(kToken);
    for (const auto& [name, value] : platform::parseQuery(url.substr(url.find('?') + 1))) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"type", "key", "target", "mobile_type", "packagename", "version",
                                               "app_source", "mac_address"}));
    EXPECT_EQ(query.get("type"), Value("add_target"));
    // Only the length of the key is checked, not its content.
    EXPECT_EQ(query.get("key").text().size(), 32u);
    EXPECT_EQ(query.get("mobile_type"), Value("2"));
    EXPECT_EQ(query.get("packagename"), Value(platform::Bundle::main()->bundleIdentifier()));
    EXPECT_EQ(query.get("version"), Value("2.1.0"));
    EXPECT_EQ(query.get("app_source"), Value(Tools::getAppSource()));
    // A missing idfa is sent as an empty value; the pair itself stays in the query.
    EXPECT_EQ(query.get("mac_address"), Value(Tools::idfa().value_or("")));
}

TEST_F(PushRegistrationTest, EachAnswerTellsItsOperation) {
    // An HTML page is a failure even with status 200, since it is not a readable answer. A refusal
    // with an error code calls neither method, so a caller waiting for one of the two hears
    // nothing in that case.
    struct Case {
        const char* name;
        Fault fault;
        int successes;
        int failures;
    } cases[] = {
        {"error page", Fault::htmlPage(200), 0, 1},
        {"not found", Fault::of(Fault::Kind::NotFound), 0, 1},
        {"refused", Fault::errorWithCode(5), 0, 0},
        // Twice: the transfer retries once on a kept-alive connection that closed.
        {"dropped connection", Fault::of(Fault::Kind::DropConnection).times(2), 0, 1},
    };
    for (const auto& c : cases) {
        // A fresh target in each round starts both counts at zero, so the expected numbers belong
        // to one case alone.
        auto target = platform::make<Registrant>();
        // A fault that brings its own count keeps it, as the dropped connection does with 2. The
        // others are limited to one use so that they cannot reach the next case.
        server_->faults().setForPath("/api/api.mqtt.php", c.fault.remaining > 0 ? c.fault : c.fault.times(1));
        upload(target);
        settle();
        EXPECT_EQ(target->successes, c.successes) << c.name;
        EXPECT_EQ(target->failures, c.failures) << c.name;
    }
}

// An answer that inflates or runs on past its largest size, 64 KB (a gzip bomb, a chunked
// body that goes on), is not read: the registration failed. One within it is read.
TEST_F(PushRegistrationTest, AnAnswerPastItsLargestSizeIsAFailure) {
    // 64 << 10 is 65536 bytes. The answers lie on both sides of that size, and withinTheSize tells
    // which callback to expect.
    for (const auto& answer : testing::answersAround(64 << 10)) {
        SCOPED_TRACE(answer.name);
        auto target = platform::make<Registrant>();
        server_->faults().setForPath("/api/api.mqtt.php", answer.fault.times(1));
        upload(target);
        settle();
        EXPECT_EQ(target->successes, answer.withinTheSize ? 1 : 0);
        EXPECT_EQ(target->failures, answer.withinTheSize ? 0 : 1);
    }
}

TEST_F(PushRegistrationTest, TheLaterTargetHearsOfBothRegistrations) {
    auto second = platform::make<Registrant>();
    upload(target_, "aa");
    upload(second, "bb");
    settle();
    // There is one target for the whole registrar, not one per request. The second upload replaces
    // the first target before the main loop has run, so both successes go to the second.
    EXPECT_EQ(target_->successes, 0);
    EXPECT_EQ(second->successes, 2);
    // Counted by their own tokens: an earlier test's request may still reach the shared server.
    std::vector<std::string> targets;
    // The log is filtered by path and then by token, because both uploads use the same address and
    // differ only in their target.
    for (const auto& request : server_->requestLog().entriesForPath("/api/api.mqtt.php")) {
        const std::string target = request.query.get("target").stringValue();
        if (target == "aa" || target == "bb") targets.push_back(target);
    }
    std::sort(targets.begin(), targets.end());  // the two may arrive in either order
    EXPECT_EQ(targets, (std::vector<std::string>{"aa", "bb"}));
}

TEST_F(PushRegistrationTest, ATargetClosedBeforeTheAnswerIsNotKeptNorCalled) {
    auto closing = platform::make<Registrant>();
    std::weak_ptr<Registrant> watch = closing;
    upload(closing);
    closing.reset();
    // The reset dropped the test's last reference while the request was still open, so expiry here
    // shows that the registrar holds its target weakly.
    EXPECT_TRUE(watch.expired());
    settle();
    // The request itself is not cancelled with its target: it still reaches the server, and its
    // answer ends without a call.
    EXPECT_EQ(server_->requestLog().entriesForPath("/api/api.mqtt.php").size(), 1u);
}

TEST_F(PushRegistrationTest, ATokenCannotAddPairsToTheQuery) {
    // Left unescaped, the & would split this token: the target would shrink to "ab" and a second
    // type pair with the value x would follow. Reading the address back has to give the whole text
    // as one value.
    const std::string url = DeviceTokenTools::registrationUrl("ab&type=x");
    const auto query = platform::queryDictionary(url.substr(url.find('?') + 1));
    EXPECT_EQ(query.get("type"), Value("add_target"));
    EXPECT_EQ(query.get("target"), Value("ab&type=x"));
}

}  // namespace
}  // namespace tavo
