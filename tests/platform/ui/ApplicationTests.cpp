/*
 * Drives the process-wide Application object through launch, activation, background and
 * termination, and checks what reaches its delegate and the notification observers. The delegate,
 * the observers and an exit handler all append to one string vector, so a single comparison proves
 * the order across the three. Because the Application is shared, the fixture installs its delegate
 * and exit handler before a test and resets the object afterwards. The status bar tests read
 * screen pixels and send touches instead of looking at the log.
 */
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

class RecordingDelegate : public ApplicationDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>& log) : log_(log) {}
    bool didFinishLaunchingWithOptions(const Dictionary& options) override {
        log_.push_back("launch:" + options.get("LaunchOptionsURLKey").stringValue());
        return true;
    }
    void applicationDidBecomeActive() override { log_.push_back("active"); }
    void applicationWillResignActive() override { log_.push_back("resign"); }
    void applicationDidEnterBackground() override { log_.push_back("background"); }
    void applicationWillEnterForeground() override { log_.push_back("foreground"); }
    void applicationWillTerminate() override {
        log_.push_back("terminate");
        // The fixture's exit handler logs and returns, so "exit 0" lands between "terminate" and
        // "after exit".
        Application::shared().exit(0);
        log_.push_back("after exit");  // only reached because the test caught the exit
    }
    bool handleOpenURL(const std::string& url) override {
        log_.push_back("url:" + url);
        return true;
    }
    void didReceiveRemoteNotification(const Dictionary& payload) override {
        log_.push_back("push:" + payload.get("t").stringValue());
    }

private:
    // Refers to the fixture's vector, so the delegate must not be called once the fixture is gone.
    std::vector<std::string>& log_;
};

class ApplicationTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        delegate = std::make_shared<RecordingDelegate>(log);
        Application::shared().setDelegate(delegate);
        // Captures the fixture by pointer, so this handler must not run after the test object is
        // destroyed.
        Application::shared().setExitHandler([this](int status) { log.push_back("exit " + std::to_string(status)); });
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the Application is reset while the base world still
        // stands.
        Application::shared().resetForTesting();
        UiTestWorld::TearDown();
    }
    // Logs the entry whenever the named notification is posted. The entry is captured by value
    // because the observer runs long after the argument has gone.
    Subscription observe(const char* name, const std::string& entry) {
        return NotificationCenter::defaultCenter().addObserver(
            this, name, nullptr, [this, entry](const Notification&) { log.push_back(entry); });
    }
    std::vector<std::string> log;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ApplicationTests, LifecycleInOrderAndWillTerminateObserversRunBeforeTheDelegate) {
    auto launched = observe(kApplicationDidFinishLaunchingNotification, "note:launched");
    auto terminating = observe(kApplicationWillTerminateNotification, "note:terminate");
    auto& app = Application::shared();
    Dictionary options{{"LaunchOptionsURLKey", Value("tavo://video?id=1")}};
    EXPECT_TRUE(app.launch(options));
    app.becomeActive();
    // One call from the active state produces two entries, "resign" and then "background".
    app.enterBackground();
    // Coming from the background, this adds "foreground" before "active"; the first becomeActive()
    // gave "active" alone.
    app.becomeActive();
    app.terminate();
    EXPECT_EQ(
        log, (std::vector<std::string>{"launch:tavo://video?id=1", "note:launched", "active", "resign", "background",
                                       "foreground", "active", "note:terminate", "terminate", "exit 0", "after exit"}));
}

TEST_F(ApplicationTests, MessagesWhileRunningReachTheDelegate) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.openURL("tavo://topic?id=9"));
    // The number 2 is turned into text by stringValue(), hence "push:2".
    app.receiveRemoteNotification({{"t", Value(2)}});
    EXPECT_EQ(log, (std::vector<std::string>{"url:tavo://topic?id=9", "push:2"}));
    // With no delegate there is nobody to accept a URL, so openURL reports false.
    app.setDelegate({});
    EXPECT_FALSE(app.openURL("tavo://x"));
}

TEST_F(ApplicationTests, TheStatusBarIsAStripAboveTheWindowsThatTakesNoTouches) {
    auto& app = Application::shared();
    app.launch();
    auto bar = app.statusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), (Rect{0, 0, 320, 20}));
    EXPECT_EQ(Window::visibleWindows().back(), bar);
    EXPECT_EQ(Window::keyWindow(), window) << "the strip never becomes the key window";
    EXPECT_TRUE(near(pixelAt(300, 10), Color::black(), 0.05)) << "the battery is drawn";
    app.setStatusBarStyle(StatusBarStyle::BlackOpaque);
    // The same point is read again once the bar is hidden, and must then show white.
    EXPECT_TRUE(near(pixelAt(200, 3), Color::black()));
    int touched = 0;
    auto under = make<View>(Rect{0, 0, 320, 100});
    window->addSubview(under);
    // y = 10 lies inside the 20-point strip and also inside the view below it.
    Window::sendScreenTouch(1, TouchPhase::Began, {100, 10});
    EXPECT_EQ(window->activeTouchCount(), 1u) << "a touch on the strip reaches the window below";
    Window::sendScreenTouch(1, TouchPhase::Ended, {100, 10});
    (void)touched;
    app.setStatusBarHidden(true);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(near(pixelAt(200, 3), Color::whiteColor()));
}

TEST_F(ApplicationTests, TheStatusBarShowsAWheelAfterTheCarrierWhileNetworkWorkIsUnderWay) {
    auto& app = Application::shared();
    app.launch();
    // One frame drawn per count: drawing the screen is what costs, not reading its pixels.
    auto inkAfterTheCarrier = [&] {
        const auto drawn = frame();
        int inked = 0;
        for (int x = 66; x < 110; ++x)
            for (int y = 3; y < 18; ++y) inked += !near(pixelAt(*drawn, x, y), Color::whiteColor(), 0.1);
        return inked;
    };
    const int without = inkAfterTheCarrier();
    app.setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(app.statusBar()->isNetworkActivityShown());
    // Compared with a baseline, so anything else drawn in that area does not matter; the wheel
    // must add more than 10 inked points.
    EXPECT_GT(inkAfterTheCarrier(), without + 10);
    app.setNetworkActivityIndicatorVisible(false);
    EXPECT_EQ(inkAfterTheCarrier(), without);
}

}  // namespace
}  // namespace platform::testing
