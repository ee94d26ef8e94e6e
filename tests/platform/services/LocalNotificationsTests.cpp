/*
 * Checks where a local notification ends up, depending on the state of the app when it falls due.
 * In front, it goes to the delivery handler on a turn of the loop; in the background, it joins the
 * shown list until it is opened; with the app not running, the next launch takes it into its
 * options. Pending ones outlive the run. Time is moved by hand, except where a message has to come
 * through the socket.
 */
#include "ServicesTest.h"
#include "platform/services/IconBadge.h"
#include "platform/services/LaunchOptions.h"
#include "platform/services/LocalMessageChannel.h"
#include "platform/services/LocalNotifications.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;

class LocalNotificationsTest : public ServicesTest {
protected:
    // Sets the handler on every call because the instance may be a new one after endRun. The tests
    // therefore call this again after a relaunch instead of keeping the old pointer.
    std::shared_ptr<LocalNotifications> service() {
        auto notifications = LocalNotifications::sharedInstance();
        notifications->setDeliveryHandler([this](const LocalNotification& n) { delivered.push_back(n); });
        return notifications;
    }
    // The app ends, `seconds` pass, and it starts again: what do the launch options carry?
    std::optional<LocalNotification> relaunchAfter(double seconds) {
        // The run ends before the clock moves, so the old instance cannot deliver what falls due
        // in between. The first service call of the new run then finds it overdue.
        endRun();
        clock->advance(seconds);
        LaunchOptions options;
        options.collectLocalNotification(*service());
        return options.localNotification;
    }
    // Belongs to the fixture, so it keeps its entries across a relaunch within one test.
    std::vector<LocalNotification> delivered;
};

TEST_F(LocalNotificationsTest, DeliveredAtItsTime) {
    auto notifications = service();
    // The later one is scheduled first, so the order of delivery must come from the dates and not
    // from the order of the calls.
    notifications->schedule("later", Dictionary{{"n", 2}}, Date::now().addingSeconds(90));
    notifications->schedule("sooner", Dictionary{{"n", 1}}, Date::now().addingSeconds(30));
    // Stops just short of the 30-second date; the next 0.1 reaches it exactly, and the 60 after
    // that reaches the one at 90.
    loop.advance(29.9);
    EXPECT_TRUE(delivered.empty());
    loop.advance(0.1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].alertBody, "sooner");
    EXPECT_EQ(delivered[0].userInfo.get("n").integerValue(), 1);
    EXPECT_EQ(notifications->scheduled().size(), 1u);
    loop.advance(60);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].alertBody, "later");
    EXPECT_TRUE(notifications->scheduled().empty());

    EXPECT_FALSE(relaunchAfter(0));  // delivered ones are gone for the next run too
}

TEST_F(LocalNotificationsTest, DueWhileNotRunningComesAtTheNextLaunch) {
    service()->schedule("Tavo视频：已完成全部离线下载任务", Dictionary{{"key", "name"}}, Date::now().addingSeconds(60));
    auto atLaunch = relaunchAfter(3600);  // the app ended before the fire date
    ASSERT_TRUE(atLaunch);
    EXPECT_EQ(atLaunch->alertBody, "Tavo视频：已完成全部离线下载任务");
    EXPECT_EQ(atLaunch->userInfo.get("key").text(), "name");
    // The launch has already taken it, so it must not be pending as well.
    EXPECT_TRUE(service()->scheduled().empty());
    loop.advance(10);
    EXPECT_TRUE(delivered.empty());  // handed to the launch, not delivered again

    EXPECT_FALSE(relaunchAfter(1));  // taken once: the next launch has nothing
}

TEST_F(LocalNotificationsTest, StillAheadAtTheNextLaunchIsDeliveredWhileRunning) {
    service()->schedule("ahead", {}, Date::now().addingSeconds(600));
    service()->schedule("missed", {}, Date::now().addingSeconds(60));
    // After 120 seconds the one set for 60 is overdue and the one set for 600 has 480 left, so the
    // 479 below stays silent and one more second delivers it.
    auto atLaunch = relaunchAfter(120);
    ASSERT_TRUE(atLaunch);
    EXPECT_EQ(atLaunch->alertBody, "missed");
    loop.advance(479);
    EXPECT_TRUE(delivered.empty());
    loop.advance(1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].alertBody, "ahead");
}

TEST_F(LocalNotificationsTest, LaunchFlagWinsOverADueNotification) {
    service()->schedule("missed", {}, Date::now().addingSeconds(1));
    endRun();
    clock->advance(5);
    auto options = LaunchOptions::parse({"tavo", "--local", R"({"from":"flag"})"});
    ASSERT_TRUE(options);
    // Collecting happens after parsing and must leave a notification from the flag in place, even
    // though "missed" is 4 seconds overdue.
    options.value().collectLocalNotification(*service());
    EXPECT_EQ(options.value().localNotification->userInfo.get("from").text(), "flag");
}

TEST_F(LocalNotificationsTest, InTheBackgroundShownUntilTheUserOpensIt) {
    auto notifications = service();
    notifications->setForeground(false);
    LocalNotification notice;
    notice.alertBody = "Tavo视频：已完成全部离线下载任务";
    notice.userInfo = Dictionary{{"key", "name"}};
    notice.badgeNumber = 1;
    notice.soundName = kLocalNotificationDefaultSound;
    notice.fireDate = Date::now();
    notifications->presentNow(notice);
    notifications->schedule("later", {}, Date::now().addingSeconds(5));
    loop.advance(5);
    EXPECT_TRUE(delivered.empty());  // the app does not hear of them yet
    ASSERT_EQ(notifications->shown().size(), 2u);
    // The second notification was scheduled without a badge number and leaves the 1 set by the
    // first.
    EXPECT_EQ(IconBadge::sharedInstance()->number(), 1);

    ASSERT_TRUE(notifications->openShown(0));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].alertBody, "Tavo视频：已完成全部离线下载任务");
    EXPECT_EQ(delivered[0].soundName, "default");
    EXPECT_EQ(notifications->shown().size(), 1u);
    // Opening entry 0 took it off the list, so one entry is left and index 1 is past the end:
    // false, and nothing is delivered.
    EXPECT_FALSE(notifications->openShown(1));
}

TEST_F(LocalNotificationsTest, InTheForegroundPresentedOnTheNextTurn) {
    auto notifications = service();
    LocalNotification notice;
    notice.alertBody = "now";
    notice.badgeNumber = 1;
    notifications->presentNow(notice);
    // presentNow does not call the handler itself; delivery waits for the loop, so a caller is not
    // re-entered.
    EXPECT_TRUE(delivered.empty());
    loop.drain();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(notifications->shown().empty());
    EXPECT_EQ(IconBadge::sharedInstance()->number(), 0);  // the app in front hears of it instead
}

TEST_F(LocalNotificationsTest, CancelAllDropsScheduledOnes) {
    auto notifications = service();
    notifications->schedule("a", {}, Date::now().addingSeconds(10));
    notifications->cancelAll();
    loop.advance(20);
    EXPECT_TRUE(delivered.empty());
    // Cancelling must clear the stored copy too, or the next launch would still find this one
    // overdue.
    EXPECT_FALSE(relaunchAfter(20));
}

TEST_F(LocalNotificationsTest, DamagedFileLosesNothingElse) {
    // The file has to be in place before the service is first asked for. Its first entry lacks a
    // date and its second is no dictionary; only the third can be used, and its date is long past,
    // so it is due at launch.
    std::filesystem::create_directories(home / "Library" / "Services");
    std::ofstream(home / "Library" / "Services" / "localNotifications.json")
        << R"([{"alertBody":"no date"}, 7, {"alertBody":"ok","fireDate":1}])";
    auto notifications = service();
    auto due = notifications->takeLaunchNotification();
    ASSERT_TRUE(due);
    EXPECT_EQ(due->alertBody, "ok");
}

TEST_F(LocalNotificationsTest, OpenedThroughTheSocket) {
    auto channel = LocalMessageChannel::sharedInstance();
    ASSERT_TRUE(channel->listen());
    auto notifications = service();
    // Lets the service answer local notification messages on the channel; without it the sends
    // below would not be delivered.
    notifications->listenOn(*channel);
    notifications->setForeground(false);
    notifications->schedule("Tavo视频：已完成全部离线下载任务", Dictionary{{"key", "name"}}, Date::now());
    // Moves no time, but gives the loop the turn it needs to handle a notification that is due
    // right now.
    loop.advance(0);
    ASSERT_EQ(notifications->shown().size(), 1u);

    // The user opens the shown one (`tavo --local '{"key":"name"}'`), then one never shown.
    for (const char* key : {"name", "other"})
        EXPECT_EQ(LocalMessageChannel::send(kLocalMessageLocalNotification, Value(Dictionary{{"key", key}})),
                  LocalMessageChannel::SendResult::Delivered);
    // "name" matches the shown notification, which arrives with its full text and leaves the list.
    // "other" matches none and is still delivered, carrying the dictionary that was sent.
    ASSERT_TRUE(loop.runUntil([&] { return delivered.size() == 2; }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(delivered[0].alertBody, "Tavo视频：已完成全部离线下载任务");
    EXPECT_EQ(delivered[1].userInfo.get("key").text(), "other");
    EXPECT_TRUE(notifications->shown().empty());
}
