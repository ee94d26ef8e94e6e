/*
 * Keeps at most one retry pending and picks its delay by the count of those already scheduled.
 */
#include "app/transfer/upload/CheckRetrySchedule.h"

#include <iterator>

namespace tavo {

bool CheckRetrySchedule::schedule(std::function<void()> retry) {
    constexpr int kTries = static_cast<int>(std::size(kDelays));
    if (retries_ >= kTries) return false;
    cancel();
    // With retries_ at 1 this waits 4.0 seconds and leaves 2.
    timer_ = platform::RunLoop::main().after(kDelays[retries_++], std::move(retry));
    return true;
}

void CheckRetrySchedule::cancel() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace tavo
