/*
 * Stops the process, after naming the function on standard error, when a checked function runs off
 * the main thread while checking is on.
 */
#include "platform/foundation/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {

bool enabledByEnvironment() {
    const char* value = std::getenv("TAVO_CHECK_MAIN_THREAD");
    return value && std::strcmp(value, "1") == 0;
}

std::atomic<bool> checking{enabledByEnvironment()};

}  // namespace

void requireMainThread(const char* function) {
    // The flag is tested first, so the thread is looked up only while checking. Relaxed order is
    // enough, as the flag guards no other data.
    if (!checking.load(std::memory_order_relaxed) || RunLoop::isMainThread()) return;
    std::fprintf(stderr, "tavo: %s runs on the main thread only, and was called from another\n", function);
    std::fflush(stderr);
    std::abort();
}

void setMainThreadChecks(bool enabled) { checking = enabled; }

}  // namespace platform
