#pragma once
// What the full-screen player follows while it shows: the application's return to the
// foreground, the system volume (the volume slider follows it) and a finished login (the
// favourite is asked for again). Ending the watches, or the part, stops every call.
// Main thread only.

#include <functional>
#include <vector>

#include "platform/foundation/Subscription.h"

namespace tavo {

class FullScreenBars;

class FullScreenWatches {
public:
    // The bars must outlive the part.
    explicit FullScreenWatches(const FullScreenBars& bars) : bars_(bars) {}

    // Starts (or restarts) the watches for `observer`; `becameActive` runs on the return.
    void start(const void* observer, std::function<void()> becameActive);
    void stop() { watches_.clear(); }

private:
    const FullScreenBars& bars_;
    std::vector<platform::Subscription> watches_;
};

}  // namespace tavo
