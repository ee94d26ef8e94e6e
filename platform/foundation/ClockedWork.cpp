/*
 * Counts work in flight under a manual clock through shared tokens whose deleter lowers the count,
 * and lets a caller wait for zero.
 */
#include "platform/foundation/ClockedWork.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/foundation/Clock.h"

namespace platform {

namespace {

std::mutex mutex;
std::condition_variable ended;
int count = 0;

}  // namespace

ClockedWork::Token ClockedWork::begin() {
    if (!Clock::current().isManual()) return nullptr;
    {
        std::lock_guard lock(mutex);
        ++count;
    }
    // The address only makes the token non-null; the deleter frees nothing and runs once, when the
    // last copy goes.
    return Token(static_cast<const void*>(&count), [](const void*) {
        {
            std::lock_guard lock(mutex);
            --count;
        }
        ended.notify_all();
    });
}

int ClockedWork::inFlight() {
    std::lock_guard lock(mutex);
    return count;
}

bool ClockedWork::waitUntilIdle(double realSeconds) {
    std::unique_lock lock(mutex);
    return ended.wait_for(lock, std::chrono::duration<double>(realSeconds), [] { return count == 0; });
}

}  // namespace platform
