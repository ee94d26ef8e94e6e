/*
 * Reports only real changes: setting the present value returns early, and the flag is updated
 * before the hook runs.
 */
#include "platform/services/IdleTimer.h"

#include "platform/foundation/Singleton.h"

namespace platform {

std::shared_ptr<IdleTimer> IdleTimer::sharedInstance() { return platform::sharedInstance<IdleTimer>(); }

void IdleTimer::setDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    if (hook_) hook_(disabled);
}

}  // namespace platform
