#pragma once
// The application's lifecycle as the backends drive it: active, inactive, background,
// terminated. Each change posts the system's notification; entering the background also
// removes every layer animation of the visible windows (as the phone's compositor did),
// then posts kLayerAnimationsRemovedNotification so owners can restart theirs. At
// termination the observers of the will-terminate notification run before the delegate's
// own handler, which may exit the process at once. Main thread only.

#include <memory>

#include "platform/foundation/Object.h"

namespace platform {

inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* kLayerAnimationsRemovedNotification = "TavoLayerAnimationsRemovedNotification";

enum class ApplicationState { Active, Inactive, Background, Terminated };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
};

class Application final {
public:
    static Application& shared();

    ApplicationState state() const { return state_; }
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }

    // Backends call these; each does nothing when already in the target state.
    void becomeActive();    // from launch, inactive or background
    void resignActive();    // active → inactive
    void enterBackground(); // → background (resigning first when active)
    void terminate();

    // Tests: back to the launch state without a delegate.
    void resetForTesting();

private:
    ApplicationState state_ = ApplicationState::Inactive;
    std::weak_ptr<ApplicationDelegate> delegate_;
};

}  // namespace platform
