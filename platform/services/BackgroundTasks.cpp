/*
 * Hands out task identifiers and keeps the set of those still open, beside a total that ending a
 * task does not lower.
 */
#include "platform/services/BackgroundTasks.h"

#include "platform/foundation/Singleton.h"

namespace platform {

std::shared_ptr<BackgroundTasks> BackgroundTasks::sharedInstance() {
    return platform::sharedInstance<BackgroundTasks>();
}

BackgroundTaskIdentifier BackgroundTasks::begin() {
    // After 4294967295 the counter wraps to 0, so 1 comes next.
    BackgroundTaskIdentifier identifier = next_++;
    if (next_ == kInvalidBackgroundTask) next_ = 1;  // never hand out the invalid identifier
    open_.insert(identifier);
    ++begun_;
    return identifier;
}

void BackgroundTasks::end(BackgroundTaskIdentifier identifier) { open_.erase(identifier); }

}  // namespace platform
