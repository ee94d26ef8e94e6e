#pragma once
// The app's audio session: its category, whether it is active, and the route changes.
//
// When the output device in use goes away (headphones pulled out), every player pauses
// first and then the route-change listeners hear reason 2, "old device unavailable", on
// the main thread, so a listener always finds the players already paused.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Observable.h"
#include "platform/media/MediaError.h"

namespace platform {

class AudioSession final : public Object {
    TAVO_OBJECT(AudioSession, Object)
public:
    static constexpr const char* kCategorySoloAmbient = "soloAmbient";  // before the app sets one
    static constexpr const char* kCategoryPlayback = "playback";
    static constexpr int kRouteChangeReasonOldDeviceUnavailable = 2;

    static std::shared_ptr<AudioSession> sharedInstance();
    AudioSession();

    // Main thread.
    Result<void> setCategory(std::string_view category);
    const std::string& category() const { return category_; }
    void setActive(bool active);
    bool isActive() const { return active_; }

    [[nodiscard]] Subscription addRouteChangeListener(std::function<void(int reason)> listener);
    // For the players, which must stop before any listener runs.
    [[nodiscard]] Subscription observeOutputLoss(std::function<void()> handler);

    // The output device in use went away.
    void outputDeviceRemoved();

private:
    std::string category_ = kCategorySoloAmbient;  // main thread
    bool active_ = true;                           // main thread
    Observable<int> outputLosses_;                 // main thread; value: losses so far
    Observable<int> routeChanges_;                 // main thread; value: the last reason
};

}  // namespace platform
