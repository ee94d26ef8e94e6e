/*
 * Keeps one shared main-thread flag saying that something changed; setting it notifies observers,
 * and reading it clears it.
 */
#include "app/discovery/UserCenterFreshManager.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<UserCenterFreshManager> UserCenterFreshManager::sharedInstance() {
    return platform::sharedInstance<UserCenterFreshManager>();
}

// Only the first caller after a change gets true.
bool UserCenterFreshManager::isNeedFresh() {
    TAVO_ASSERT_MAIN_THREAD();
    const bool wasSet = subTagIsChange_;
    subTagIsChange_ = false;
    return wasSet;
}

void UserCenterFreshManager::setSubTagIsChange(bool changed) {
    TAVO_ASSERT_MAIN_THREAD();
    subTagIsChange_ = changed;
    // Posted after the flag is stored, so observers can already read it.
    if (changed) platform::NotificationCenter::defaultCenter().post(kSubTagIsChangeNotification);
}

}  // namespace tavo
