#pragma once
// Whether a progressive file has stalled, and the timer that waits out a stall during an
// ad: once a second it asks whether the stall is over, until it is stopped. What a stall
// and its end do to the cycle is the engine's. Main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace tavo {

class StallWatch {
public:
    static constexpr double kMargin = 1.0;  // seconds buffered ahead of the position
    static constexpr double kTimerInterval = 1.0;

    // Where the player stands, in seconds.
    struct Sample {
        double position;
        double buffered;  // the end of the first buffered range
        double duration;  // the item's; not a number until it is ready
        bool running;     // the player's rate is not 0
        bool playing;     // the engine is in its playing state
    };
    // A position past the start with less than `kMargin` buffered ahead, on a player that
    // stopped while the engine plays, short of the very end.
    static bool isStalled(const Sample& at);
    // `kMargin` is buffered ahead again, or the whole item is.
    static bool isOver(const Sample& at);

    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    // Calls `check` once a second until `stop`; a running timer stops first.
    void start(std::function<void()> check);
    void stop();

private:
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace tavo
