#include "platform/ui/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
void post(const char* name) { NotificationCenter::defaultCenter().post(name); }
}  // namespace

Application& Application::shared() {
    static Application application;  // main thread only
    return application;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active || state_ == ApplicationState::Terminated) return;
    if (state_ == ApplicationState::Background) {
        state_ = ApplicationState::Inactive;
        post(kApplicationWillEnterForegroundNotification);
        if (auto d = delegate()) d->applicationWillEnterForeground();
    }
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
    resignActive();
    state_ = ApplicationState::Background;
    for (auto& window : Window::visibleWindows()) window->layer()->removeAllAnimationsInTree();
    post(kLayerAnimationsRemovedNotification);
    post(kApplicationDidEnterBackgroundNotification);
    if (auto d = delegate()) d->applicationDidEnterBackground();
}

void Application::terminate() {
    if (state_ == ApplicationState::Terminated) return;
    state_ = ApplicationState::Terminated;
    post(kApplicationWillTerminateNotification);
    if (auto d = delegate()) d->applicationWillTerminate();
}

void Application::resetForTesting() {
    state_ = ApplicationState::Inactive;
    delegate_.reset();
}

}  // namespace platform
