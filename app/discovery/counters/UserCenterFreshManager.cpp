/*
 * Keeps the user centre's counters and its reload flag in step with events elsewhere in the app.
 * Notifications drive it: a sign-in sets the flag, while uploads, deletions and server counts
 * adjust the published number. The user centre consumes the flag through isNeedFresh. Handlers are
 * registered on first use of the shared instance, so that is the way to obtain it.
 */
#include "app/discovery/counters/UserCenterFreshManager.h"

#include <string>

#include "app/accounts/LoginKeys.h"
#include "app/services/ServiceKeys.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<UserCenterFreshManager> UserCenterFreshManager::sharedInstance() {
    auto manager = platform::sharedInstance<UserCenterFreshManager>();
    // Registration waits until the shared pointer exists, because addNotificationObservers takes a
    // weak handle to the object, which a constructor could not do. The once flag keeps later calls
    // from adding the observers again, which would count each upload twice.
    std::call_once(manager->observersAdded_, [&manager] { manager->addNotificationObservers(); });
    return manager;
}

// Reading consumes the flag: after one true, further calls return false until something sets it
// again. Use subTagIsChange to look without clearing.
bool UserCenterFreshManager::isNeedFresh() {
    TAVO_ASSERT_MAIN_THREAD();
    const bool wasSet = subTagIsChange_;
    subTagIsChange_ = false;
    return wasSet;
}

void UserCenterFreshManager::setSubTagIsChange(bool changed) {
    TAVO_ASSERT_MAIN_THREAD();
    // Stored before the broadcast, so an observer that asks during the post already sees the new
    // value.
    subTagIsChange_ = changed;
    if (changed) platform::NotificationCenter::defaultCenter().post(kSubTagIsChangeNotification);
}

// A sign-in brings another user's subscriptions, so the next visit reloads; it is set
// without the broadcast, which is for subscription changes.
void UserCenterFreshManager::loginSuccess() { subTagIsChange_ = true; }

void UserCenterFreshManager::myUploadedVideoChange() { ++userCenterPublishNumber_; }

// The server's count replaces the local one, wiping out any drift from the steps of one: a local 5
// becomes 7 if the server says 7.
void UserCenterFreshManager::publishedCountChange(const platform::Notification& notification) {
    userCenterPublishNumber_ = notification.userInfo.get(keys::kPublishedCountKey).integerValue();
}

void UserCenterFreshManager::publishedVideoDeleted() { --userCenterPublishNumber_; }

void UserCenterFreshManager::addNotificationObservers() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // The handlers end up in the centre's hands and their subscriptions in this object, so they
    // hold it weakly and do nothing once it is gone.
    std::weak_ptr<UserCenterFreshManager> weak = weakFromThis<UserCenterFreshManager>();
    auto on = [weak](void (UserCenterFreshManager::*handler)()) {
        return [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        };
    };
    observers_.push_back(center.addObserver(this, std::string(accounts::kLoginSuccessNotification), nullptr,
                                            on(&UserCenterFreshManager::loginSuccess)));
    observers_.push_back(center.addObserver(this, UploadManager::kSuccessNotification, nullptr,
                                            on(&UserCenterFreshManager::myUploadedVideoChange)));
    observers_.push_back(center.addObserver(this, std::string(keys::kPublishedVideoDeletedNotification), nullptr,
                                            on(&UserCenterFreshManager::publishedVideoDeleted)));
    // Registered without the helper above, which drops the notification; this handler needs its
    // user info.
    observers_.push_back(center.addObserver(this, std::string(keys::kPublishedCountNotification), nullptr,
                                            [weak](const platform::Notification& notification) {
                                                if (auto self = weak.lock()) self->publishedCountChange(notification);
                                            }));
}

}  // namespace tavo
