#pragma once
// The outside events the engine follows while it may play: the application resigning and
// becoming active, the loss of the audio output and a change of reachability. What each
// does to the cycle is the engine's. Main thread only.

#include <functional>
#include <vector>

#include "platform/foundation/Subscription.h"

namespace tavo {

class EngineEvents {
public:
    struct Handlers {
        std::function<void()> resignActive;
        std::function<void()> becomeActive;
        std::function<void()> audioRouteChange;
        std::function<void()> reachabilityChanged;
    };
    // Observes the four; earlier observations end first, so none is ever doubled.
    void observe(const Handlers& handlers);
    void clear() { subscriptions_.clear(); }

private:
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace tavo
