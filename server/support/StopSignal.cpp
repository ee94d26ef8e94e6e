/*
 * A flag under a mutex with a condition variable; it stays raised until reset(), so later waits
 * end at once too.
 */
#include "server/support/StopSignal.h"

#include <chrono>

namespace server {

void StopSignal::raise() {
    {
        std::lock_guard lock(mutex_);
        raised_ = true;
    }
    changed_.notify_all();
}

void StopSignal::reset() {
    std::lock_guard lock(mutex_);
    raised_ = false;
}

bool StopSignal::raised() const {
    std::lock_guard lock(mutex_);
    return raised_;
}

bool StopSignal::waitFor(double seconds) const {
    std::unique_lock lock(mutex_);
    auto duration = std::chrono::duration<double>(seconds);
    // The predicate is checked before sleeping and after every wake-up, so spurious ones do not
    // end the wait.
    return !changed_.wait_for(lock, duration, [this] { return raised_; });
}

}  // namespace server
