#pragma once
// What runs on real time in a test (a loopback answer, a decoded picture, a worker's file) is
// waited for as an event. The limit given with the wait only ends a test that would hang:
// each wait ends as soon as its event has come, so a long limit costs a passing run nothing,
// and it is long enough that a sanitizer build starved by a loaded machine never reaches it.

#include <chrono>
#include <functional>

#include "platform/foundation/RunLoop.h"

namespace tavo::testing {

inline constexpr double kRealTimeFailSafe = 120;

// Runs the main loop until `done` holds; false only when the fail-safe ended the wait.
inline bool waitForEvent(const std::function<bool()>& done) {
    return platform::RunLoop::main().runUntil(done, kRealTimeFailSafe);
}

// For waits that step the app's clock between slices of real time, where the slices are
// counted by how much real time they took, not by how many there were.
class RealTimeFailSafe {
public:
    bool over() const {
        return std::chrono::steady_clock::now() - start_ > std::chrono::duration<double>(kRealTimeFailSafe);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tavo::testing
