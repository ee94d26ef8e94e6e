#pragma once
// For checks that nothing (more) arrives: instead of waiting a guessed real while, run the
// main loop until no transfer is running or waiting and no page engine owes an answer, then
// run what they posted, so a late answer lands before the test looks. As long as the
// transfers take, no longer.

#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkThread.h"
#include "platform/webpage/PageProcess.h"

namespace tavo::testing {

// What the answers run may send again: it settles too, until a drain starts nothing more.
// `seconds` only ends a test that would hang: a loaded machine never reaches it.
inline bool settleTransfers(double seconds = 60) {
    auto& loop = platform::RunLoop::main();
    const auto idle = [] {
        return platform::NetworkThread::shared().idle() && platform::PageProcess::busyCount() == 0;
    };
    constexpr int kRounds = 20;  // answers that ask again, and again: a loop would never end
    for (int round = 0; round < kRounds; ++round) {
        const bool settled = loop.runUntil(idle, seconds);
        loop.drain();
        if (!settled) return false;
        if (idle()) return true;
    }
    return false;
}

}  // namespace tavo::testing
