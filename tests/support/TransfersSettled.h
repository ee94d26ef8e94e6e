#pragma once
// For checks that nothing (more) arrives: instead of waiting a guessed real while, run the
// main loop until no transfer is running or waiting, then run what the transfers posted,
// so a late answer lands before the test looks. As long as the transfers take, no longer.

#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkThread.h"

namespace tavo::testing {

inline bool settleTransfers(double seconds = 10) {
    auto& loop = platform::RunLoop::main();
    bool idle = loop.runUntil([] { return platform::NetworkThread::shared().idle(); }, seconds);
    loop.drain();
    return idle;
}

}  // namespace tavo::testing
