// Pushes, the local notification and incoming addresses: where each kind leads at launch,
// in the foreground and from the background, and a table of hostile ones that lead nowhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellLaunchWorld.h"
#include "app/accounts/ThirdSDKManager.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/records/VQTopicItem.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "app/shell/GuideViewController.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LaunchOptions.h"
#include "platform/store/FetchRequest.h"
#include "platform/ui/AlertView.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Takes any Value, not just a dictionary, so the tests for malformed pushes can put a text or an
// array where the body belongs.
Dictionary push(Value aps) { return Dictionary{{"aps", std::move(aps)}}; }
// Builds the body that push() wraps: the kind goes under "t" and the target under "m". The target
// may hold a "t" of its own, which is separate from the kind. The default alert is the message the
// dialog checks compare against.
Dictionary aps(int kind, Dictionary target, std::string alert = "新视频上线了") {
    return Dictionary{{"alert", std::move(alert)}, {"t", kind}, {"m", std::move(target)}};
}
// Works on its own copy, so the caller's dictionary stays as it was. It gives a key a value that
// aps() cannot take, such as a text for the kind, whose parameter there is an int.
Dictionary with(Dictionary dictionary, std::string_view key, Value value) {
    dictionary.set(key, std::move(value));
    return dictionary;
}
Dictionary videoPush() { return push(aps(2, Dictionary{{"n", "v1001"}, {"t", "1"}})); }

// The tests launch the app with one of the two launch helpers, deliver a push or an address
// through the shared Application, and then look at the dialogs, the navigation controller, the
// delegate's own stack and the stored keys. Tests that launch more than once end the running app
// with terminate() or endProcess() first.
class NotificationRoutingTest : public ShellLaunchTest {
protected:
    void SetUp() override {
        ShellLaunchTest::SetUp();
        // Has to come before the first launch: launchToMain expects the main screen as soon as
        // launch() returns and takes no step through a guide.
        GuideViewController::markAsShow();
    }
    // A launch whose main screen comes at once (no network for the launch picture); the
    // network is back right after.
    void launchToMain(const Dictionary& options = {}) {
        // A test may launch several times, and an earlier run may have ended with a status.
        // Without the reset expectNothingRouted would take that old status for an exit of this
        // run.
        exitStatus_.reset();
        setReachability(0);
        launch(options);
        setReachability(2);
        // A failed ASSERT returns from this helper only; the calling test goes on to its next
        // line, already marked as failed.
        ASSERT_TRUE(mainScreen());
    }
    // A launch with the network on: the launch picture comes and goes first, then what was
    // kept is routed.
    void launchOnline(const Dictionary& options = {}) {
        exitStatus_.reset();
        setReachability(2);
        launch(options);
        // The main screen comes after an unknown number of steps, so this polls for it, at most 40
        // rounds of 0.5, which is 20 of the driver's time, and then gives up with the assertion
        // below.
        for (int i = 0; i < 40 && !mainScreen(); ++i) {
            driver_->settle(1);
            driver_->advance(0.5);
        }
        ASSERT_TRUE(mainScreen());
        // What was kept is routed after the main screen appears, so the tests need this extra step
        // before they look at the top screen.
        driver_->advance(1);
    }
    std::shared_ptr<platform::NavigationController> navigation() const { return delegate_->rootNavigationController(); }
    std::shared_ptr<platform::ViewController> visible() const { return navigation()->visibleViewController(); }
    std::vector<std::shared_ptr<platform::AlertView>> dialogs() const { return platform::AlertView::activeAlerts(); }
    // Needs exactly one dialog on screen. The confirm button sits at the cancel index, which is
    // where receiveAndConfirm reads its title too.
    void confirm() {
        // The copied list holds the dialog by shared pointer, so it stays alive while its own
        // dismissal removes it from the active ones.
        auto shown = dialogs();
        ASSERT_EQ(shown.size(), 1u);
        shown.front()->dismissWithClickedButtonIndex(shown.front()->cancelButtonIndex(), false);
    }
    // The push in the foreground shows one dialog with this message and confirm title,
    // whose confirm button is then pressed.
    void receiveAndConfirm(const Dictionary& aps, const std::string& message, const std::string& confirmTitle) {
        platform::Application::shared().receiveRemoteNotification(push(aps));
        auto shown = dialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->message(), message);
        EXPECT_EQ(shown.front()->buttonTitleAtIndex(shown.front()->cancelButtonIndex()), confirmTitle);
        confirm();
        driver_->advance(1);
    }
    // An address passed to openURL is routed only once the app has been to the background and
    // back, so the tests of running-app addresses call this first.
    void comeBackFromAnotherApp() {
        auto& application = platform::Application::shared();
        application.enterBackground();
        application.becomeActive();
    }
    // Nothing opened, nothing kept, the process still there.
    void expectNothingRouted(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);
        EXPECT_FALSE(navigation()->presentedViewController());
        // The camera opens on this stack and not among the navigation controller's screens, so the
        // checks above alone would miss it.
        EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
        EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isNil());
        // A normal exit stores 0, so the question is whether there is a status at all, not what it
        // is.
        EXPECT_FALSE(exitStatus_.has_value());
    }
};

struct ForegroundCase {
    int kind;
    Dictionary target;
    const char* confirmTitle;
    const char* opens;  // class name of the screen the confirm button opens, "" for none
};

TEST_F(NotificationRoutingTest, AForegroundPushShowsItsDialogAndTheConfirmButtonOpensItsTarget) {
    const ForegroundCase cases[] = {
        {1, {}, "确定", ""},
        {2, Dictionary{{"n", "v1001"}, {"t", "1"}}, "播放", "VideoDetailViewController"},
        {3, Dictionary{{"u", "http://127.0.0.1:1/web/more.html"}}, "浏览", "VQWebViewViewController"},
        {3, Dictionary{{"u", ""}}, "浏览", ""},  // an empty address: nothing to open
        {3, Dictionary{{"n", "v1001"}}, "浏览", ""},
        {4, Dictionary{{"n", "77"}, {"t", "1"}}, "进入话题", "VQTopicNewDetailViewController"},
        {4, Dictionary{{"n", "77"}}, "进入话题", ""},  // no topic type: nothing to open
        {5, Dictionary{{"n", "v1002"}, {"a", "a9"}}, "进入专辑", "VideoDetailViewController"},
    };
    // Each case gets its own launch and termination, so a screen opened by one cannot be mistaken
    // for the result of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        launchToMain();
        Dictionary payload = aps(c.kind, c.target);
        // aps() always writes "m", even for an empty target, so the key has to be taken out again
        // to get a push that has none.
        if (c.target.empty()) payload.remove("m");  // a text push carries no target
        receiveAndConfirm(payload, "新视频上线了", c.confirmTitle);
        // Still being on the main screen is turned into the empty name, so the cases that open
        // nothing and those that open a screen go through the same comparison.
        std::string opened = visible()->isKindOfClass("MainViewController") ? "" : visible()->className();
        EXPECT_EQ(opened, c.opens);
        // The class name alone would not show that the address reached the browser, so the web
        // case also checks its mode and its address.
        if (c.kind == 3 && !std::string(c.opens).empty()) {
            auto browser = std::dynamic_pointer_cast<VQWebViewViewController>(visible());
            ASSERT_TRUE(browser);
            EXPECT_EQ(browser->type(), VQWebViewViewController::kWebOnlyItem);
            EXPECT_EQ(browser->url(), std::optional<std::string>("http://127.0.0.1:1/web/more.html"));
        }
        EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isNil());
        terminate();
    }
}

TEST_F(NotificationRoutingTest, AForegroundPushOverAScreenOffTheListIsDroppedSilently) {
    launchToMain();
    // This screen on top is what makes the difference: the same push over the main screen shows a
    // dialog.
    auto page = platform::make<VideoDetailViewController>(Video::videoWithDictionary(Dictionary{{"flvid", "100001"}}));
    navigation()->pushViewController(page, false);
    platform::Application::shared().receiveRemoteNotification(videoPush());
    EXPECT_TRUE(dialogs().empty());
    // Compares the object and not its class, because the push leads to a video page as well and a
    // second one would have the same class name.
    EXPECT_EQ(navigation()->topViewController(), page);
    // Dropped means dropped for good: the push is not put aside for the next launch either.
    EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isNil());
    EXPECT_FALSE(exitStatus_.has_value());
}

TEST_F(NotificationRoutingTest, OfTwoPushesInARowOnlyTheSecondDialogStays) {
    launchToMain();
    // Neither dialog is confirmed in between, and the two messages differ so that the survivor can
    // be told apart.
    platform::Application::shared().receiveRemoteNotification(push(aps(2, Dictionary{{"n", "v1"}}, "第一条")));
    platform::Application::shared().receiveRemoteNotification(push(aps(2, Dictionary{{"n", "v2"}}, "第二条")));
    driver_->advance(1);
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->message(), "第二条");
    // The delegate's own pointer has to follow the replacement; it must not go on naming the
    // dialog that was taken away.
    EXPECT_EQ(delegate_->alert(), shown.front());
}

TEST_F(NotificationRoutingTest, APushOpenedFromTheBackgroundIsKeptTheProcessLeavesAfterSavingAndTheNextLaunchRoutesIt) {
    launchToMain();
    // The test never saves this object. Finding it after the next launch therefore shows that the
    // app wrote its store on the way out.
    auto item = delegate_->managedObjectContext()->insertNewObject("DownloadItem");
    ASSERT_TRUE(item);
    (*item)->setValue("flvid", "v300");
    (*item)->setValue("progress", 0.5);
    platform::Application::shared().enterBackground();
    platform::Application::shared().receiveRemoteNotification(videoPush());
    // An empty optional does not equal 0, so this also fails if the process did not leave at all.
    EXPECT_EQ(exitStatus_, 0);
    EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isDictionary());
    endProcess();

    // Uses the slower launch on purpose: the kept push has to wait until the launch picture has
    // gone and the main screen is up.
    launchOnline();
    // The download store was written before the process left.
    platform::FetchRequest downloads;
    downloads.entityName = "DownloadItem";
    auto found = delegate_->managedObjectContext()->fetch(downloads);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    // The value set before the exit must come back too, not just a row for the download.
    EXPECT_DOUBLE_EQ(found->front()->real("progress"), 0.5);
    // Routed once, without its dialog (the launch's own prompts may show), and the key is gone.
    for (const auto& dialog : dialogs()) EXPECT_NE(dialog->message(), "新视频上线了");
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoDetailViewController>(navigation()->topViewController()));
    EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isNil());
}

TEST_F(NotificationRoutingTest, ATextPushFromTheBackgroundLeavesNothing) {
    launchToMain();
    platform::Application::shared().enterBackground();
    platform::Application::shared().receiveRemoteNotification(push(aps(1, {})));
    // A kind 1 push has no target to come back for, so unlike videoPush() in the same state it
    // neither ends the process nor stores anything.
    EXPECT_FALSE(exitStatus_.has_value());
    EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isNil());
}

TEST_F(NotificationRoutingTest, ALaunchPushOfATopicOpensTheTopicOnceTheMainScreenIsUp) {
    // The launch option carries the whole push with its "aps" envelope, in the same shape as one
    // received while running.
    launchOnline({{platform::kLaunchOptionsRemoteNotificationKey, push(aps(4, Dictionary{{"n", "88"}, {"t", "2"}}))}});
    auto topic = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicItem()->topic_id(), std::optional<std::string>("88"));
    EXPECT_TRUE(StorageTools::valueForKey("remoteNotification").isNil());
}

TEST_F(NotificationRoutingTest, TheLocalNotificationEndsTheProcessAndTheNextLaunchShowsTheOfflineTab) {
    launchToMain();
    // The app is in the foreground here and still leaves; unlike a push, the local notification
    // needs no trip to the background for that.
    platform::Application::shared().receiveLocalNotification(
        Dictionary{{"alertBody", "Tavo视频：已完成全部离线下载任务"}});
    EXPECT_EQ(exitStatus_, 0);
    EXPECT_EQ(StorageTools::valueForKey("localnotification"), Value("YES"));
    endProcess();
    launchToMain();
    EXPECT_EQ(mainScreen()->selectedIndex(), MainViewController::kOfflineTab);
    // The key is used up by the launch that reads it, so a later launch does not find it again.
    EXPECT_TRUE(StorageTools::valueForKey("localnotification").isNil());
}

TEST_F(NotificationRoutingTest, TheOwnSchemeWhileRunningOpensTheTopicAndItsCamera) {
    launchToMain();
    comeBackFromAnotherApp();
    // The parameters follow the two slashes directly, with no question mark;
    // HostilePayloadsAndAddressesRouteNothing shows that the form with one is refused.
    EXPECT_TRUE(platform::Application::shared().openURL("com.TavoVideo://type=camera_topic&topic_id=123"));
    driver_->advance(1);
    EXPECT_EQ(mainScreen()->selectedIndex(), MainViewController::kTopicTab);
    auto topic = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicItem()->topic_id(), std::optional<std::string>("123"));
    // One address opens two screens in two places: the topic on the navigation controller and the
    // camera on the delegate's stack, both with the same topic id.
    auto camera = std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->topicId(), std::optional<std::string>("123"));
    EXPECT_EQ(visible(), camera);
}

// The camera jump from the screens it has to leave or keep: the video page goes with the
// stack down to the tab container, the full-screen player leaves the camera over the page,
// a topic screen of another topic makes way and one of the same topic stays.
TEST_F(NotificationRoutingTest, TheOwnSchemeWhileRunningLeavesOrKeepsTheScreenItFinds) {
    struct Case {
        const char* from;
        std::function<void()> open;
        const char* visibleBefore;
        std::vector<std::string> screensAfter;  // the root navigation controller's, bottom first
    };
    // Captures the fixture and not the delegate, because each case launches anew and the delegate
    // has to be looked up when the case runs.
    auto topicScreen = [this](const char* id) {
        delegate_->gotoTopicDetailViewController(
            VQTopicItem::topicItemWithOnlyIdAndType(Dictionary{{"topic_id", id}, {"topic_type", "1"}}));
    };
    const auto video = [] { return Video::videoWithDictionary(Dictionary{{"flvid", "100001"}}); };
    const Case cases[] = {
        {"video page",
         [&] { delegate_->playVideo(video()); },
         "VideoDetailViewController",
         {"MainViewController", "VQTopicNewDetailViewController"}},
        {"full-screen player",
         [&] {
             // The player is presented from a video page already on top, so the page is opened and
             // given time first.
             delegate_->playVideo(video());
             driver_->advance(1);
             VQFullScreenViewController::presentFromVideoPage(navigation()->topViewController());
         },
         "VQFullScreenViewController",
         {"MainViewController", "VideoDetailViewController"}},
        {"topic screen of another topic",
         [&] { topicScreen("9"); },
         "VQTopicNewDetailViewController",
         {"MainViewController", "VQTopicNewDetailViewController"}},
        {"topic screen of the same topic",
         [&] { topicScreen("123"); },
         "VQTopicNewDetailViewController",
         {"MainViewController", "VQTopicNewDetailViewController"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        launchToMain();
        comeBackFromAnotherApp();
        c.open();
        driver_->advance(1);
        // Makes sure the case really starts from the screen it names; otherwise the result below
        // would say nothing about leaving or keeping it.
        ASSERT_EQ(visible()->className(), c.visibleBefore);
        // Holding the old screen keeps it alive, so a new screen cannot land on the same address
        // and pass for the old one in the comparison below.
        auto before = navigation()->topViewController();
        EXPECT_TRUE(platform::Application::shared().openURL("com.TavoVideo://type=camera_topic&topic_id=123"));
        driver_->advance(2);
        std::vector<std::string> screens;
        for (const auto& screen : navigation()->viewControllers()) screens.push_back(screen->className());
        EXPECT_EQ(screens, c.screensAfter);
        // Skipped for the full-screen player, where the video page stays on top and no topic
        // screen is opened; the camera's topic id below covers that case.
        if (auto topic = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(navigation()->topViewController())) {
            EXPECT_EQ(topic->topicItem()->topic_id(), std::optional<std::string>("123"));
            // Class names cannot tell a kept topic screen from a replaced one, so the objects are
            // compared: equal for topic 123 over 123, different for 123 over 9 or over the video
            // page.
            EXPECT_EQ(topic == before, std::string(c.from) == "topic screen of the same topic");
        }
        auto camera = std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController());
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->topicId(), std::optional<std::string>("123"));
        EXPECT_EQ(delegate_->stack()->controllerStack().size(), 1u) << "the full-screen player left the stack";
        EXPECT_EQ(visible(), camera);
        terminate();
    }
}

TEST_F(NotificationRoutingTest, TheOwnSchemeFromAnotherApplicationPassesThroughTheBackground) {
    launchToMain();
    // Not yet back from the background once: only the hand-off of the system opens it.
    platform::Application::shared().openURLFromOtherApplication("com.TavoVideo://type=camera_topic&topic_id=9");
    driver_->advance(1);
    // The launch is the same as in the cold-launch test below, where plain openURL routes nothing;
    // the hand-off makes the difference, since it includes the return to the foreground.
    EXPECT_TRUE(std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController()));
}

TEST_F(NotificationRoutingTest, AtAColdLaunchTheOwnSchemeIsRoutedByTheMainScreenOnly) {
    launchToMain({{platform::kLaunchOptionsURLKey, "com.TavoVideo://type=camera_topic&topic_id=55"}});
    auto topic = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicItem()->topic_id(), std::optional<std::string>("55"));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController()));
    // The address must not stay behind under this key, where the next launch could find it.
    EXPECT_TRUE(StorageTools::valueForKey("comSafariSource").isNil());
    endProcess();

    // The address callback of the same launch routes nothing: the app has not come back yet.
    launchToMain();
    platform::Application::shared().openURL("com.TavoVideo://type=camera_topic&topic_id=55");
    expectNothingRouted("before the first return to the foreground");
}

TEST_F(NotificationRoutingTest, AColdLaunchWithAnEmptyOrMissingTopicIdRoutesNothing) {
    for (const char* url : {"com.TavoVideo://type=camera_topic&topic_id=", "com.TavoVideo://type=camera_topic"}) {
        launchToMain({{platform::kLaunchOptionsURLKey, url}});
        expectNothingRouted(url);
        // expectNothingRouted does not look at the selected tab, and a routed camera address would
        // have switched it.
        EXPECT_NE(mainScreen()->selectedIndex(), MainViewController::kTopicTab);
        terminate();
    }
}

// What the outside-service bridge tells the screen that started a share or a sign-in.
class BridgeListener final : public ThirdSDKManagerDelegate {
public:
    void weixinShareSuccess() override { heard.push_back("weixinShareSuccess"); }
    // Turns the flag into two different words, so the log tells a cancelled sign-in from a
    // finished one.
    void moxtelAuthWithWebFinish(bool cancelled) override {
        heard.push_back(cancelled ? "moxtelAuthCancelled" : "moxtelAuthFinished");
    }
    // Kept in the order of arrival and compared as a whole, so an extra, missing or misplaced call
    // fails the test.
    std::vector<std::string> heard;
};

TEST_F(NotificationRoutingTest, IncomingAddressesGoToTheOutsideServicesAndTheMoxtelCallbacksAreMatched) {
    launchToMain();
    auto listener = std::make_shared<BridgeListener>();
    ThirdSDKManager::sharedInstance()->setDelegate(listener);
    // The chat app returning from a share.
    std::string chatAppId = platform::Config::shared().text("outside.wechat.appId");
    platform::Application::shared().openURL(chatAppId + "://platformId=wechat?errCode=0");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"weixinShareSuccess"}));

    std::string appId = platform::Config::shared().text("outside.moxtel.appId");
    platform::Application::shared().openURL("rm" + appId + "com.TavoVideo://cancel");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"weixinShareSuccess", "moxtelAuthCancelled"}));
    int shareBacks = 0;
    // Serves only as an address that identifies the observer; its value is not read.
    int observer = 0;
    platform::Subscription subscription = platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "kMoxtSSOShareBackNotification", nullptr, [&](const platform::Notification&) { ++shareBacks; });
    platform::Application::shared().openURL("moxtelshare" + appId + "com.TavoVideo://");
    EXPECT_EQ(shareBacks, 1);
    expectNothingRouted("outside services' addresses");
    // The manager is a shared instance that outlives this test, so the listener is taken off
    // again.
    ThirdSDKManager::sharedInstance()->setDelegate({});
}

TEST_F(NotificationRoutingTest, ThePushTokenGoesToTheRegistrarWhichKeepsNoHoldOnTheApp) {
    launchToMain();
    // The request reaches the server in its own time. Waiting for it makes sure the registrar has
    // done its work before the app is ended.
    ASSERT_TRUE(waitFor([&] { return !server_->requestLog().entriesOfType("add_target").empty(); }));
    // A weak pointer adds no hold of its own. If it has not expired after endProcess(), something
    // else still owns the delegate.
    std::weak_ptr<VQAppDelegate> app = delegate_;
    endProcess();
    EXPECT_TRUE(app.expired());
}

// A push whose kind the app does not know, or whose target fails the checks, still shows
// its message; its button opens nothing, and from the background or at launch nothing is
// kept and the process stays.
TEST_F(NotificationRoutingTest, APushOfAnUnknownKindOrARefusedTargetShowsItsMessageAndOpensNothing) {
    // Far beyond the range of any integer type, and long enough to serve as the oversized id and
    // address as well.
    const std::string huge(100000, '9');
    struct Case {
        const char* what;
        Dictionary aps;
        const char* confirmTitle;
    };
    // The button title shows how the kind was read. An unknown kind gets "确定", so 2.5 is not
    // rounded to 2 and an array holding 2 is not unwrapped, as either would give "播放". A known
    // kind keeps its own title even when its target is refused.
    const std::vector<Case> cases{
        {"kind as words", with(aps(0, Dictionary{{"n", "v1"}}), "t", "two"), "确定"},
        {"kind 0", aps(0, Dictionary{{"n", "v1"}}), "确定"},
        {"kind 6", aps(6, Dictionary{{"n", "v1"}}), "确定"},
        {"negative kind", aps(-2, Dictionary{{"n", "v1"}}), "确定"},
        {"real kind", with(aps(0, Dictionary{{"n", "v1"}}), "t", 2.5), "确定"},
        {"huge kind", with(aps(0, Dictionary{{"n", "v1"}}), "t", huge), "确定"},
        {"kind as an array", with(aps(0, Dictionary{{"n", "v1"}}), "t", Array{2}), "确定"},
        {"target as a text", with(aps(2, {}), "m", "n=v1"), "播放"},
        {"id climbing folders", aps(2, Dictionary{{"n", "../../etc/passwd"}}), "播放"},
        {"id with a query", aps(2, Dictionary{{"n", "v1&type=delete"}}), "播放"},
        {"huge id", aps(2, Dictionary{{"n", huge}}), "播放"},
        {"id as an array", aps(4, Dictionary{{"n", Array{1}}, {"t", "1"}}), "进入话题"},
        {"script address", aps(3, Dictionary{{"u", "javascript:alert(1)"}}), "浏览"},
        {"file address", aps(3, Dictionary{{"u", "file:///etc/passwd"}}), "浏览"},
        {"own-scheme address", aps(3, Dictionary{{"u", "com.TavoVideo://type=camera_topic&topic_id=1"}}), "浏览"},
        {"huge address", aps(3, Dictionary{{"u", "http://a.test/" + huge}}), "浏览"},
        {"address as a number", aps(3, Dictionary{{"u", 5}}), "浏览"},
    };
    // One launch serves all the foreground cases, which works because each must leave the app as
    // it found it.
    launchToMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        receiveAndConfirm(c.aps, "新视频上线了", c.confirmTitle);
        expectNothingRouted(std::string("confirmed: ") + c.what);
    }
    platform::Application::shared().enterBackground();
    for (const auto& c : cases) {
        // A valid video push in this state would be stored and end the process, so the missing
        // exit status is the main point of this round.
        platform::Application::shared().receiveRemoteNotification(push(c.aps));
        expectNothingRouted(std::string("background: ") + c.what);
    }
    terminate();
    for (const auto& c : cases) {
        // At launch there is not even a dialog: expectNothingRouted demands that none is shown,
        // whereas the same push in the foreground shows its message.
        launchToMain({{platform::kLaunchOptionsRemoteNotificationKey, push(c.aps)}});
        expectNothingRouted(std::string("launch: ") + c.what);
        terminate();
    }
    // A kept push that was changed on disk since is read again, and opens nothing.
    StorageTools::saveValueWithKey("remoteNotification", Dictionary{{"t", 2}, {"m", Dictionary{{"n", "../x"}}}});
    // The stored value has "t" and "m" at its top, with no "aps" around them. Kind 2 is a known
    // one, so the refusal rests on the id "../x", and the key must be gone afterwards.
    launchToMain();
    expectNothingRouted("kept and changed");
}

// A long message is shown cut on a character boundary, a message that is not a text shows
// empty; either way the target opens.
TEST_F(NotificationRoutingTest, APushWithALongOrOddMessageStillShowsItAndOpensItsTarget) {
    std::string longAlert;
    // The character takes three bytes in UTF-8, so the message comes to 6000 bytes.
    for (int i = 0; i < 2000; ++i) longAlert += "视";
    std::string cut;
    for (int i = 0; i < 341; ++i) cut += "视";  // 1023 bytes: the next character would pass 1024
    // The two messages that are not texts differ: a dictionary shows as empty, while the number 42
    // is turned into the text "42".
    const std::vector<std::pair<Dictionary, std::string>> cases{
        {aps(2, Dictionary{{"n", "v1001"}, {"t", "1"}}, longAlert), cut},
        {with(aps(2, Dictionary{{"n", "v1001"}, {"t", "1"}}), "alert", Dictionary{{"body", "x"}}), ""},
        {with(aps(2, Dictionary{{"n", "v1001"}, {"t", "1"}}), "alert", 42), "42"},
    };
    for (const auto& [payload, message] : cases) {
        // Twelve bytes are four whole characters of the long message, so the trace does not end
        // inside one.
        SCOPED_TRACE(message.substr(0, 12));
        launchToMain();
        receiveAndConfirm(payload, message, "播放");
        EXPECT_EQ(visible()->className(), "VideoDetailViewController");
        terminate();
    }
}

// Hostile addresses, and pushes without an "aps" dictionary: none crashes, none routes,
// none is kept.
TEST_F(NotificationRoutingTest, HostilePayloadsAndAddressesRouteNothing) {
    const std::string huge(100000, '9');
    const std::vector<std::pair<std::string, Dictionary>> payloads{
        {"no aps", Dictionary{}},
        {"aps not a dictionary", push("t=2")},
        {"aps as an array", push(Array{Dictionary{{"t", 2}}})},
    };
    const std::vector<std::string> addresses{
        "com.tavovideo://type=camera_topic&topic_id=5",
        "com.TavoVideo://?type=camera_topic&topic_id=5",
        "com.TavoVideo://type=camera_topic&topic_id=",
        "com.TavoVideo://type=camera_topic",
        "com.TavoVideo://type=camera&topic_id=5",
        "com.TavoVideo://type=camera_topic&topic_id=5%2F..",
        "com.TavoVideo://type=camera_topic&topic_id=../5",
        "com.TavoVideo://type=camera_topic&topic_id=-5",
        "com.TavoVideo://type=camera_topic&topic_id=" + huge,
        "com.TavoVideo://" + std::string(20000, '&'),
        "com.TavoVideo:/type=camera_topic&topic_id=5",
        "http://evil.test/type=camera_topic&topic_id=5",
        "",
    };
    launchToMain();
    // Without this the addresses would be ignored just because the app had not come back yet, and
    // the loop below would prove nothing about the addresses themselves.
    comeBackFromAnotherApp();
    for (const auto& [what, payload] : payloads) {
        platform::Application::shared().receiveRemoteNotification(payload);
        // There is no dialog to confirm: a push without a usable "aps" shows nothing, unlike one
        // of an unknown kind, which still shows its message.
        expectNothingRouted("foreground: " + what);
    }
    for (const auto& address : addresses) {
        // The result is true for refused addresses too, even for the empty one, so it tells
        // nothing about routing; the check after it does.
        EXPECT_TRUE(platform::Application::shared().openURL(address));
        // Gives a screen that opens with a delay the time to appear, so that it would be caught.
        driver_->advance(0.5);
        // Cut to 60 bytes because one address is over 100000 long and would flood the output of a
        // failure.
        expectNothingRouted("address: " + address.substr(0, 60));
    }
    platform::Application::shared().enterBackground();
    for (const auto& [what, payload] : payloads) {
        platform::Application::shared().receiveRemoteNotification(payload);
        expectNothingRouted("background: " + what);
    }
    terminate();

    for (const auto& [what, payload] : payloads) {
        // Launches afresh for each payload, since launch options are handed over only at launch.
        launchToMain({{platform::kLaunchOptionsRemoteNotificationKey, payload}});
        expectNothingRouted("launch: " + what);
        terminate();
    }
}

}  // namespace
}  // namespace tavo::testing
