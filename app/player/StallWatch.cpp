/*
 * Judges a stall from sampled times and drives one repeating timer.
 */
#include "app/player/StallWatch.h"

#include <utility>

namespace tavo {

// Example: at position 10 with 10.8 buffered, 9.8 <= 10 is short; at position 0 nothing counts as
// a stall yet.
bool StallWatch::isStalled(const Sample& at) {
    // A buffer end that is not a number never counts as short.
    return at.position != 0 && at.buffered - kMargin <= at.position && !at.running && at.playing &&
           at.duration != at.position;
}

bool StallWatch::isOver(const Sample& at) {
    return at.buffered - at.position >= kMargin || at.duration - at.buffered == 0;
}

void StallWatch::start(std::function<void()> check) {
    // Keeps two timers from running at once.
    stop();
    timer_ = platform::RunLoop::main().scheduleTimer(
        kTimerInterval, true, [check = std::move(check)](platform::Timer&) { check(); }, this);
}

void StallWatch::stop() {
    if (timer_ && timer_->isValid()) timer_->invalidate();
    timer_.reset();
}

}  // namespace tavo
