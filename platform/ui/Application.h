#pragma once
// The application: its lifecycle as the backends drive it (launch, active, inactive,
// background, terminated), incoming URLs and notifications, the status bar, device
// rotation and the exit hook. Main thread only.
//
// Lifecycle: launch() hands the launch options to the delegate's
// didFinishLaunchingWithOptions and posts did-finish-launching; becoming active, resigning,
// entering the background and the foreground each post the system's notification and
// tell the delegate. Entering the background also removes every layer animation of the
// visible windows (as the phone's compositor did), then posts
// kLayerAnimationsRemovedNotification so owners can restart theirs. At termination the
// observers of the will-terminate notification run before the delegate's own handler,
// which may exit the process at once (through exit(), which tests intercept).
//
// Launch options are a dictionary under the keys "LaunchOptionsURLKey",
// "LaunchOptionsRemoteNotificationKey" and "LaunchOptionsLocalNotificationKey": what the
// services' LaunchOptions::toDictionary() gives from --open-url, --push and --local.
//
// Rotation: setDeviceOrientation (the driver's rotate hook and tests) asks the screen on
// top (the last one presented, else the key window's root) whether it turns; when its
// supported orientations (and the application's) allow it, that screen and the visible
// children below it hear will-rotate and did-rotate. The screen stays 320 points wide;
// a landscape screen lays itself out as Screen::landscapeSize() with a quarter-turn
// transform.
//
// Status bar: a 20-point strip in a window above the others, made at launch. Screens set
// it directly, or, with setViewControllerBasedStatusBarAppearance(true), the top screen's
// preferences apply after every push, pop, presentation and dismissal.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/StatusBarStyle.h"

namespace platform {

class StatusBar;
class ViewController;
class Window;

inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* kApplicationDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";
inline constexpr const char* kLayerAnimationsRemovedNotification = "TavoLayerAnimationsRemovedNotification";

enum class ApplicationState { Active, Inactive, Background, Terminated };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(const Dictionary& launchOptions) { return true; }
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationDidReceiveMemoryWarning() {}
    // An address handed to the running application (or at launch, after the options).
    virtual bool handleOpenURL(const std::string& url) { return false; }
    virtual bool openURL(const std::string& url, const std::string& sourceApplication) { return handleOpenURL(url); }
    virtual void didReceiveRemoteNotification(const Dictionary& payload) {}
    virtual void didReceiveLocalNotification(const Dictionary& notification) {}
    // The orientations any screen of the window may take (all but upside down by default).
    virtual unsigned supportedInterfaceOrientations() { return OrientationMaskAllButUpsideDown; }
};

class Application final {
public:
    static Application& shared();

    ApplicationState state() const { return state_; }
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<Window> keyWindow() const;

    // Backends call these; each does nothing when already in the target state.
    // Launch: shows the status bar, then the delegate's didFinishLaunchingWithOptions, then
    // the notification. Once per process (until resetForTesting).
    bool launch(const Dictionary& launchOptions = {});
    bool isLaunched() const { return launched_; }
    void becomeActive();     // from launch, inactive or background
    void resignActive();     // active → inactive
    void enterBackground();  // → background (resigning first when active)
    void terminate();

    // Messages from outside while running (the services' local socket delivers them).
    bool openURL(const std::string& url, const std::string& sourceApplication = {});
    // An address another application opens (a second process hands it over): the user
    // was in that application, so this one goes to the background, comes back to the
    // foreground, hears the address, then becomes active, in the phone's order.
    bool openURLFromOtherApplication(const std::string& url, const std::string& sourceApplication = {});
    void receiveRemoteNotification(const Dictionary& payload);
    void receiveLocalNotification(const Dictionary& notification);
    // Tells the delegate, then every screen of the visible windows (screens not on screen
    // drop their views). The services' memory monitor posts its notification; the app
    // forwards it here.
    void receiveMemoryWarning();

    // Status bar.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    const std::shared_ptr<StatusBar>& statusBar() const { return statusBar_; }
    void setViewControllerBasedStatusBarAppearance(bool on) { controllerBasedStatusBar_ = on; }
    // Applies the top screen's preferences when screens decide the status bar.
    void updateStatusBarAppearance();
    // The status bar's small spinner that tells network work is under way (an upload).
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible);

    // Whether the screen may dim and lock while the user does not touch it: a playing
    // video keeps it lit. Screens set it; the desktop backends have no dimming to stop.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // Orientation.
    DeviceOrientation deviceOrientation() const { return deviceOrientation_; }
    InterfaceOrientation statusBarOrientation() const { return interfaceOrientation_; }
    void setDeviceOrientation(DeviceOrientation orientation);
    // Turns the interface to the device's orientation when the top screen now allows it
    // (a screen presented over one that did not, or one that changed its answer).
    void attemptRotationToDeviceOrientation();

    // "Back" from the keyboard or the driver: the frontmost window that takes it (a dialog's
    // or a sheet's before the screens under it) handles it. False when none did.
    bool goBack();

    // Leaves the process with `status`; returns only when a test installed a handler.
    void exit(int status);
    void setExitHandler(std::function<void(int status)> handler) { exitHandler_ = std::move(handler); }

    // Tests: back to the launch state without a delegate, status bar or exit handler.
    void resetForTesting();

private:
    std::shared_ptr<ViewController> topScreen() const;
    // Background → inactive, with the will-enter-foreground notification and callback.
    void enterForeground();

    ApplicationState state_ = ApplicationState::Inactive;
    std::weak_ptr<ApplicationDelegate> delegate_;
    std::shared_ptr<StatusBar> statusBar_;  // owned; made at launch
    std::function<void(int)> exitHandler_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    DeviceOrientation deviceOrientation_ = DeviceOrientation::Portrait;
    InterfaceOrientation interfaceOrientation_ = InterfaceOrientation::Portrait;
    bool statusBarHidden_ = false;
    bool networkActivityIndicatorVisible_ = false;
    bool idleTimerDisabled_ = false;
    bool controllerBasedStatusBar_ = false;
    bool launched_ = false;
};

}  // namespace platform
