/*
 * Checks push registration, payload delivery and the icon badge, with each test in a new home
 * folder so that no stored state carries over. Handlers are set before the call that triggers
 * them, and what is delivered through the main run loop is seen only once the test runs that loop.
 * endRun() drops the single instances but leaves the home folder, so an instance fetched after it
 * shows what was kept on disk.
 */
#include "ServicesTest.h"
#include "platform/foundation/Json.h"
#include "platform/services/IconBadge.h"
#include "platform/services/LaunchOptions.h"
#include "platform/services/LocalMessageChannel.h"
#include "platform/services/PushService.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;

using PushServiceTest = ServicesTest;

TEST_F(PushServiceTest, RegistrationHandsOverAStoredTokenOnTheMainRunLoop) {
    auto push = PushService::sharedInstance();
    std::vector<Bytes> tokens;
    push->setRegistrationHandler([&](const Bytes& token) { tokens.push_back(token); });
    push->registerForRemoteNotifications(kRemoteNotificationBadge | kRemoteNotificationSound |
                                         kRemoteNotificationAlert);
    // The three flags together make 7, the plain number that the next run passes.
    EXPECT_EQ(push->registeredTypes(), 7);
    // Registering must not call the handler from inside itself; the token waits for the loop to be
    // drained.
    EXPECT_TRUE(tokens.empty());
    loop.drain();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), PushService::kDeviceTokenBytes);

    // The next run registers with the same token.
    endRun();
    // A new instance needs its own handler. It adds to the same vector, so tokens[1] is the token
    // of the second run.
    auto next = PushService::sharedInstance();
    next->setRegistrationHandler([&](const Bytes& token) { tokens.push_back(token); });
    next->registerForRemoteNotifications(7);
    loop.drain();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], tokens[0]);
}

TEST_F(PushServiceTest, DamagedTokenFileGivesANewToken) {
    Bytes first = PushService::sharedInstance()->deviceToken();
    // This is valid JSON, but "zz" is not hexadecimal: the value is damaged, not the syntax of the
    // file.
    std::ofstream(home / "Library" / "Services" / "push.json") << "{\"deviceToken\": \"zz\"}";
    endRun();
    Bytes second = PushService::sharedInstance()->deviceToken();
    EXPECT_EQ(second.size(), PushService::kDeviceTokenBytes);
    EXPECT_NE(second, first);
}

TEST_F(PushServiceTest, TokenDescriptionIsThePrintedFormOfItsBytes) {
    // Nine bytes print as groups of four, four and one, so the last group is shorter than the
    // others.
    Bytes token = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xff};
    EXPECT_EQ(PushService::tokenDescription(token), "<01234567 89abcdef ff>");
}

TEST_F(PushServiceTest, PayloadReachesTheRunningAppThroughTheSocket) {
    auto channel = LocalMessageChannel::sharedInstance();
    // Without a listener the send below would answer NoInstance, as it does in the next test.
    ASSERT_TRUE(channel->listen());
    auto push = PushService::sharedInstance();
    push->listenOn(*channel);
    std::vector<Dictionary> payloads;
    push->setReceiveHandler([&](const Dictionary& payload) { payloads.push_back(payload); });

    // What `tavo --push JSON` does when an instance runs.
    auto payload = json::parse(R"({"aps":{"alert":"精彩视频","t":2,"badge":3,"m":{"n":"XMTI3"}}})");
    ASSERT_TRUE(payload);
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, *payload), LocalMessageChannel::SendResult::Delivered);
    // Delivered does not mean handled: the handler runs from the main loop, so the test runs it
    // until the payload is there.
    ASSERT_TRUE(loop.runUntil([&] { return !payloads.empty(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(Value(payloads[0]), *payload);
    // The badge in "aps" sets the icon's number without any help from the receive handler.
    EXPECT_EQ(IconBadge::sharedInstance()->number(), 3);
}

TEST_F(PushServiceTest, PayloadAtLaunchComesThroughTheLaunchOptions) {
    // No instance runs, so `tavo --push JSON` starts the app with the payload.
    std::string text = R"({"aps":{"alert":"话题","t":4,"m":{"n":"88","t":"1"}}})";
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, *json::parse(text)),
              LocalMessageChannel::SendResult::NoInstance);
    auto options = LaunchOptions::parse({"tavo", "--push", text});
    ASSERT_TRUE(options) << options.error().message;
    ASSERT_TRUE(options.value().remoteNotification);
    EXPECT_EQ((*options.value().remoteNotification)["aps"]["t"].integerValue(), 4);
    EXPECT_EQ(options.value().toDictionary().get(kLaunchOptionsRemoteNotificationKey), Value(*json::parse(text)));
}

TEST_F(PushServiceTest, PayloadThatIsNotADictionaryIsDropped) {
    auto push = PushService::sharedInstance();
    int calls = 0;
    push->setReceiveHandler([&](const Dictionary&) { ++calls; });
    // A refused payload returns false and leaves the handler uncalled, so only the dictionary
    // below counts, even with an empty "aps".
    EXPECT_FALSE(push->deliver(Value("aps")));
    EXPECT_FALSE(push->deliver(Value(Array{Value(1)})));
    EXPECT_TRUE(push->deliver(Value(Dictionary{{"aps", Dictionary{}}})));
    EXPECT_EQ(calls, 1);
}

TEST_F(PushServiceTest, BadgeIsKeptBetweenRuns) {
    IconBadge::sharedInstance()->setNumber(5);
    endRun();
    EXPECT_EQ(IconBadge::sharedInstance()->number(), 5);
    // A negative number is kept as 0.
    IconBadge::sharedInstance()->setNumber(-2);
    EXPECT_EQ(IconBadge::sharedInstance()->number(), 0);
}
