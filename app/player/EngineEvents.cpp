/*
 * Subscribes four handlers to the default notification center, dropping the notification itself so
 * that each is a plain call. The subscriptions live in one vector, and emptying it ends them, so
 * observing again replaces the old set.
 */
#include "app/player/EngineEvents.h"

#include <utility>

#include "app/kit/ShellKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"

namespace tavo {

void EngineEvents::observe(const Handlers& handlers) {
    clear();
    auto& center = platform::NotificationCenter::defaultCenter();
    auto on = [&](const char* name, std::function<void()> handler) {
        // Each handler is copied into its closure: the caller's struct may go afterwards, but
        // whatever the handlers point to must outlast the subscriptions.
        subscriptions_.push_back(center.addObserver(
            this, name, nullptr, [handler = std::move(handler)](const platform::Notification&) { handler(); }));
    };
    on(platform::kApplicationWillResignActiveNotification, handlers.resignActive);
    on(platform::kApplicationDidBecomeActiveNotification, handlers.becomeActive);
    on(shell::kAudioRouteChangeNotification, handlers.audioRouteChange);
    on(platform::kReachabilityChangedNotification, handlers.reachabilityChanged);
}

}  // namespace tavo
