/*
 * Checks how launch arguments become options and how a second process passes them to the instance
 * already running. Parsing gives either options or an error with an exact message; handing over
 * sends the parts that are set through the local channel and reports one result for all of them.
 * Sender and receiver share this process, so the handlers run once the test drives the main loop.
 */
#include "ServicesTest.h"
#include "platform/services/LaunchOptions.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;

using LaunchOptionsTest = ServicesTest;

TEST_F(LaunchOptionsTest, ReadsTheThreeFlagsAndLeavesTheOthers) {
    // Covers both spellings, `--flag=value` and `--flag value`. The URL contains "=" itself, so
    // only the first one may separate flag from value. "--home" and "--drive" belong to others and
    // must not cause an error.
    auto options =
        LaunchOptions::parse({"tavo", "--home", "/x", "--open-url=com.TavoVideo://type=camera_topic&topic_id=5",
                              "--local", R"({"key":"name"})", "--drive", "script.txt"});
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options.value().url, "com.TavoVideo://type=camera_topic&topic_id=5");
    ASSERT_TRUE(options.value().localNotification);
    EXPECT_EQ(options.value().localNotification->userInfo.get("key").text(), "name");
    EXPECT_FALSE(options.value().remoteNotification);

    auto none = LaunchOptions::parse({"tavo"});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.value().empty());
    EXPECT_TRUE(none.value().toDictionary().empty());
}

TEST_F(LaunchOptionsTest, BadValuesAreErrors) {
    // In order: a flag with nothing after it, JSON cut short, an array, a JSON string, and an
    // empty value after "=". The array and the string are valid JSON but still refused, because
    // only a dictionary will do.
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"tavo", "--push"}, "--push needs a value"},
        {{"tavo", "--push", "{\"aps\":"}, "--push needs a JSON dictionary"},
        {{"tavo", "--push=[1]"}, "--push needs a JSON dictionary"},
        {{"tavo", "--local", "\"text\""}, "--local needs a JSON dictionary"},
        {{"tavo", "--open-url="}, "--open-url needs a URL"},
    };
    for (const Case& c : cases) {
        auto result = LaunchOptions::parse(c.arguments);
        ASSERT_FALSE(result) << c.error;
        EXPECT_EQ(result.error().message, c.error);
    }
}

TEST_F(LaunchOptionsTest, SecondProcessHandsItsOptionsToTheRunningInstance) {
    auto options = LaunchOptions::parse(
        {"tavo", "--open-url", "com.TavoVideo://type=camera_topic&topic_id=7", "--push", R"({"aps":{"t":1}})"});
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options.value().handToRunningInstance(), LocalMessageChannel::SendResult::NoInstance);
    // Empty options still look for a running instance: NoInstance here, Delivered below once the
    // channel listens.
    EXPECT_EQ(LaunchOptions{}.handToRunningInstance(), LocalMessageChannel::SendResult::NoInstance);

    auto channel = LocalMessageChannel::sharedInstance();
    ASSERT_TRUE(channel->listen());
    std::vector<std::string> arrived;
    channel->setHandler(kLocalMessageUrl, [&](const Value& body) { arrived.push_back("url " + body.text()); });
    EXPECT_EQ(LaunchOptions{}.handToRunningInstance(), LocalMessageChannel::SendResult::Delivered);
    // The running app takes URLs but not (yet) pushes: the push part is refused.
    EXPECT_EQ(options.value().handToRunningInstance(), LocalMessageChannel::SendResult::Rejected);
    channel->setHandler(kLocalMessagePush,
                        [&](const Value& body) { arrived.push_back("push " + body["aps"]["t"].stringValue()); });
    EXPECT_EQ(options.value().handToRunningInstance(), LocalMessageChannel::SendResult::Delivered);
    // Three arrivals, not four: the rejected attempt had still delivered its URL before the push
    // was refused, and the second attempt delivered both parts.
    ASSERT_TRUE(loop.runUntil([&] { return arrived.size() == 3; }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(arrived, (std::vector<std::string>{"url com.TavoVideo://type=camera_topic&topic_id=7",
                                                 "url com.TavoVideo://type=camera_topic&topic_id=7", "push 1"}));
}
