/*
 * Grants a save at least 0.25 seconds after the last one granted; refused calls never postpone it.
 */
#include "app/transfer/upload/ProgressSaveThrottle.h"

#include "platform/foundation/Clock.h"

namespace tavo {

bool ProgressSaveThrottle::isDue() {
    const double now = platform::Clock::current().monotonic();
    if (lastSave_ && now - *lastSave_ < kInterval) return false;
    lastSave_ = now;
    return true;
}

}  // namespace tavo
