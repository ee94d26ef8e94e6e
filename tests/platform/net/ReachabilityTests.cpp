/*
 * Checks how a network status is read from route table text and how changes of status reach
 * observers. The table test passes strings to a static method and needs no fixture. The notifier
 * tests share one that installs a hand-driven clock and a forced status, then records the status
 * and sender of every notification. Clock, run loop, forced status and setting are reached through
 * static calls and outlive a test, so teardown resets them.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"

using namespace platform;

namespace {

constexpr const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(Reachability, ReadsTheDefaultRoute) {
    using enum NetworkStatus;
    // A destination of 00000000 marks a default route. In the flags 0001 is the up bit and 0002
    // the gateway bit, so 0003 counts as a way out while 0002 alone does not.
    const std::pair<std::string, NetworkStatus> cases[] = {
        {"", None},
        {kHeader, None},
        {std::string(kHeader) + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", WiFi},
        {std::string(kHeader) + "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n", WiFi},
        // only a local network: no way out
        {std::string(kHeader) + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", None},
        // a default route that is down, or through loopback
        {std::string(kHeader) + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", None},
        {std::string(kHeader) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", None},
    };
    for (const auto& [table, status] : cases) EXPECT_EQ(Reachability::statusOfRouteTable(table), status) << table;
}

class ReachabilityNotifier : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::install(clock);
        RunLoop::main().reset();
        Reachability::setForcedStatus(2);
        subscription = NotificationCenter::defaultCenter().addObserver(
            this, kReachabilityChangedNotification, nullptr, [this](const Notification& n) {
                auto sender = objectCast<Reachability>(n.object);
                ASSERT_TRUE(sender);
                statuses.push_back(static_cast<int>(sender->currentReachabilityStatus()));
                senders.push_back(sender);
            });
    }
    void TearDown() override {
        // Cancelled first, so that no status change made by the resets below calls back into the
        // fixture.
        subscription.cancel();
        Reachability::setForcedStatus(std::nullopt);
        Config::shared().set("network.force", Value());
        RunLoop::main().reset();
        Clock::installSystem();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Subscription subscription;
    std::vector<int> statuses;
    std::vector<std::shared_ptr<Reachability>> senders;
};

TEST_F(ReachabilityNotifier, PostsEachChangeWithItselfAsTheObject) {
    auto notifier = Reachability::reachabilityForInternetConnection();
    Reachability::setForcedStatus(1);
    EXPECT_TRUE(statuses.empty());  // not started yet

    notifier->startNotifier();
    EXPECT_TRUE(statuses.empty());  // the starting status is no change
    // The notifier started at 1, so 2 is posted, the repeated 2 is not, and 0 is posted, which
    // leaves {2, 0}.
    Reachability::setForcedStatus(2);
    Reachability::setForcedStatus(2);
    Reachability::setForcedStatus(0);
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));
    EXPECT_EQ(senders, (std::vector<std::shared_ptr<Reachability>>{notifier, notifier}));

    notifier->stopNotifier();
    Reachability::setForcedStatus(1);
    // Ten seconds cover five poll periods, so a poll left running would have noticed the move from
    // 0 to 1.
    RunLoop::main().advance(10);
    EXPECT_EQ(statuses.size(), 2u);
}

TEST_F(ReachabilityNotifier, ThePollNoticesTheSettingEveryTwoSeconds) {
    // The status forced in SetUp has to go, so that the setting decides the status here.
    Reachability::setForcedStatus(std::nullopt);
    Config::shared().set("network.force", "2");
    auto notifier = Reachability::reachabilityForInternetConnection();
    notifier->startNotifier();
    EXPECT_EQ(notifier->currentReachabilityStatus(), NetworkStatus::WiFi);

    Config::shared().set("network.force", "1");
    RunLoop::main().advance(1.9);
    EXPECT_TRUE(statuses.empty());
    RunLoop::main().advance(0.1);
    EXPECT_EQ(statuses, (std::vector<int>{1}));
}

}  // namespace
