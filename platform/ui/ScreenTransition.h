#pragma once
// The one running change of screens (a push, a pop, a modal slide): its animation and the
// work due at its end (lifecycle calls, views leaving, completions). Only one runs at a
// time: starting another first finishes the running one at once, so a screen never hears
// its appearance calls out of order. Finishing is idempotent. Main thread only.

#include <functional>

namespace platform {

class ScreenTransition {
public:
    // With `animated`, runs `animations` in a view animation of `duration` seconds and
    // `finish` after it, on the run loop; otherwise applies both at once.
    static void run(bool animated, double duration, const std::function<void()>& animations,
                    std::function<void()> finish);
    // Ends the running transition now (nothing when none runs).
    static void finishRunning();
    static bool isRunning();
};

}  // namespace platform
