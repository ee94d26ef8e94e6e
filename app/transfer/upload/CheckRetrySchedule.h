#pragma once
// The checks sent again when the site accepts a file but names no conversion host to send
// it to: a few, each a little later, rather than at once and for ever. Main thread.

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace tavo {

class CheckRetrySchedule {
public:
    // The delays before each new check.
    static constexpr double kDelays[] = {2.0, 4.0, 8.0};

    // Runs `retry` on the main run loop after the next delay; false when every try is spent.
    bool schedule(std::function<void()> retry);
    // Drops the retry still pending.
    void cancel();
    // Every try again, for a new run or an accepted check.
    void reset() { retries_ = 0; }
    // How many checks were sent again since the last reset.
    int retries() const { return retries_; }

private:
    std::shared_ptr<platform::Timer> timer_;
    int retries_ = 0;
};

}  // namespace tavo
