/*
 * Holds the application's state and passes platform events on to notification observers, the
 * delegate and the screens. Lifecycle changes go through small guarded steps that call one
 * another, so a jump such as Background to Active still reports each stage in order. Each step
 * sets the state first, then posts its notification, then calls the delegate. Status bar settings
 * are stored here and forwarded once the bar exists, and rotation and status bar looks are decided
 * by the topmost presented screen.
 */
#include "platform/ui/Application.h"

#include <cstdlib>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
void post(const char* name, Dictionary userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, nullptr, std::move(userInfo));
}
constexpr double kRotationDuration = 0.3;
}  // namespace

Application& Application::shared() {
    static Application application;  // main thread only
    return application;
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

bool Application::launch(const Dictionary& launchOptions) {
    if (launched_) return true;
    // Set before the delegate runs, so a launch() call from inside its handler returns at once.
    launched_ = true;
    statusBar_ = make<StatusBar>();
    // Hands over settings made before launch, when there was no bar to take them.
    statusBar_->setStyle(statusBarStyle_);
    statusBar_->setShown(!statusBarHidden_, false);
    statusBar_->setNetworkActivityShown(networkActivityIndicatorVisible_);
    bool ok = true;
    if (auto d = delegate()) ok = d->didFinishLaunchingWithOptions(launchOptions);
    post(kApplicationDidFinishLaunchingNotification, launchOptions);
    return ok;
}

// Acts only from Background, which lets becomeActive() call it unconditionally.
void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    post(kApplicationWillEnterForegroundNotification);
    if (auto d = delegate()) d->applicationWillEnterForeground();
}

// From Background this first passes through Inactive, so observers hear that the app enters the
// foreground before they hear that it is active.
void Application::becomeActive() {
    if (state_ == ApplicationState::Active || state_ == ApplicationState::Terminated) return;
    enterForeground();
    state_ = ApplicationState::Active;
    post(kApplicationDidBecomeActiveNotification);
    if (auto d = delegate()) d->applicationDidBecomeActive();
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    post(kApplicationWillResignActiveNotification);
    if (auto d = delegate()) d->applicationWillResignActive();
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background || state_ == ApplicationState::Terminated) return;
    // An active app reports resigning first; from Inactive this call does nothing.
    resignActive();
    state_ = ApplicationState::Background;
    // Animations go before the notification is posted, so one that an observer adds again in
    // response is not swept away too.
    for (auto& window : Window::visibleWindows()) window->layer()->removeAllAnimationsInTree();
    post(kLayerAnimationsRemovedNotification);
    post(kApplicationDidEnterBackgroundNotification);
    if (auto d = delegate()) d->applicationDidEnterBackground();
}

// Terminated is final for the lifecycle steps: none of them leaves it, and a second call reports
// nothing.
void Application::terminate() {
    if (state_ == ApplicationState::Terminated) return;
    state_ = ApplicationState::Terminated;
    // Observers first: the delegate's handler may leave the process at once.
    post(kApplicationWillTerminateNotification);
    if (auto d = delegate()) d->applicationWillTerminate();
}

bool Application::openURL(const std::string& url, const std::string& sourceApplication) {
    auto d = delegate();
    return d && d->openURL(url, sourceApplication);
}

// Replays the order of events of a switch from another app: background, foreground, the URL, then
// active. The delegate therefore handles the URL while the state is Inactive. The first call does
// nothing when the app is already in the background.
bool Application::openURLFromOtherApplication(const std::string& url, const std::string& sourceApplication) {
    if (state_ == ApplicationState::Terminated) return false;
    enterBackground();
    enterForeground();
    bool handled = openURL(url, sourceApplication);
    becomeActive();
    return handled;
}

void Application::receiveRemoteNotification(const Dictionary& payload) {
    if (auto d = delegate()) d->didReceiveRemoteNotification(payload);
}

void Application::receiveLocalNotification(const Dictionary& notification) {
    if (auto d = delegate()) d->didReceiveLocalNotification(notification);
}

// The delegate is told first, then the root controller of each visible window that has one.
void Application::receiveMemoryWarning() {
    if (auto d = delegate()) d->applicationDidReceiveMemoryWarning();
    for (auto& window : Window::visibleWindows())
        if (auto root = window->rootViewController()) root->receiveMemoryWarning();
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    // Stored even when there is no bar yet; launch() applies it later.
    statusBarHidden_ = hidden;
    if (statusBar_) statusBar_->setShown(!hidden, animated);
}

void Application::setNetworkActivityIndicatorVisible(bool visible) {
    networkActivityIndicatorVisible_ = visible;
    if (statusBar_) statusBar_->setNetworkActivityShown(visible);
}

void Application::setStatusBarStyle(StatusBarStyle style, bool animated) {
    statusBarStyle_ = style;
    if (statusBar_) statusBar_->setStyle(style);
}

void Application::updateStatusBarAppearance() {
    // Unless this is switched on, the style and visibility set directly on the application stand.
    if (!controllerBasedStatusBar_) return;
    auto top = topScreen();
    if (!top) return;
    auto shown = top->visibleViewController();
    setStatusBarStyle(shown->preferredStatusBarStyle());
    setStatusBarHidden(shown->prefersStatusBarHidden());
}

std::shared_ptr<ViewController> Application::topScreen() const {
    auto window = Window::keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    while (top) {
        auto presented = top->presentedViewController();
        // Climbs only to a controller that was presented by the current one. One that names a
        // different presenter ends the climb, and the current controller is the answer. Without a
        // key window or root the result is null.
        if (!presented || presented->presentingViewController() != top) break;
        top = presented;
    }
    return top;
}

void Application::setDeviceOrientation(DeviceOrientation orientation) {
    if (orientation == deviceOrientation_) return;
    // Recorded even when the interface does not follow, so a later attempt can still turn to it
    // once the top screen allows it.
    deviceOrientation_ = orientation;
    post(kDeviceOrientationDidChangeNotification);
    attemptRotationToDeviceOrientation();
}

void Application::attemptRotationToDeviceOrientation() {
    // Copied so that the checks and the turn use one value, even if a screen's answer changes the
    // device orientation on the way.
    const DeviceOrientation orientation = deviceOrientation_;
    auto top = topScreen();
    if (!top || orientation == interfaceOrientation_ || !top->shouldAutorotate()) return;
    unsigned allowed = top->supportedInterfaceOrientations();
    // The screen and the delegate must both allow the orientation, so their masks are intersected;
    // without a delegate the screen decides alone.
    if (auto d = delegate()) allowed &= d->supportedInterfaceOrientations();
    if (!(allowed & orientationMask(orientation))) return;
    // Set before rotating, so code called during the turn reads the new orientation and a nested
    // attempt at the same one returns early.
    interfaceOrientation_ = orientation;
    top->rotate(orientation, kRotationDuration);
    post(kApplicationDidChangeStatusBarOrientationNotification);
}

bool Application::goBack() {
    auto windows = Window::visibleWindows();
    // Goes from the last visible window to the first and stops at the one that handles it; false
    // means none did.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->handleBack()) return true;
    return false;
}

void Application::exit(int status) {
    // An installed handler replaces leaving the process, so this call can return to its caller.
    if (exitHandler_) {
        exitHandler_(status);
        return;
    }
    std::exit(status);
}

void Application::resetForTesting() {
    state_ = ApplicationState::Inactive;
    delegate_.reset();
    // Hidden before it is released, because dropping this reference does not by itself take the
    // bar off the screen if something else holds it.
    if (statusBar_) statusBar_->setHidden(true);
    statusBar_.reset();
    exitHandler_ = nullptr;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    idleTimerDisabled_ = false;
    controllerBasedStatusBar_ = false;
    idleTimerDisabled_ = false;
    deviceOrientation_ = DeviceOrientation::Portrait;
    interfaceOrientation_ = InterfaceOrientation::Portrait;
    // Lets launch() run in full again and make a new status bar.
    launched_ = false;
}

}  // namespace platform
