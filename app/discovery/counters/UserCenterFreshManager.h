#pragma once
// The user centre's cached counters (favourites, published videos, subscribed tags) and
// the subscriptions-changed flag that decides whether the user centre reloads everything
// when it is shown.
//
// - The flag starts set, so the first visit loads everything. Setting it to true posts
//   "SubTagIsChangeNotification" (the home feed refreshes on it); clearing it is silent,
//   and a sign-in sets it silently too.
// - An upload that succeeds raises the published count by one at once, whether the user
//   centre is shown or not; the published list writes the server's count after each
//   answer and lowers it by one after a delete, through its two notifications
//   (app/services/ServiceKeys.h), since the list knows nothing of the user centre. Until
//   the instance exists nothing is kept, and the user centre, which makes it, shows a
//   count only once its own request for it has answered.
// One instance per process, never destroyed while the process runs; it observes
// "LoginSuccess", "VideoUploadSuccessNotification" and the published list's notifications
// from its creation on. Main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class UserCenterFreshManager : public platform::Object {
    TAVO_OBJECT(UserCenterFreshManager, platform::Object)
public:
    static constexpr const char* kSubTagIsChangeNotification = "SubTagIsChangeNotification";

    // The one instance; the first use creates it and registers its observers, under a lock
    // so that two first uses cannot make two.
    static std::shared_ptr<UserCenterFreshManager> sharedInstance();

    // True once when the flag was set, which it clears.
    bool isNeedFresh();
    bool subTagIsChange() const { return subTagIsChange_; }
    void setSubTagIsChange(bool changed);

    std::int64_t userCenterFavNumber() const { return userCenterFavNumber_; }
    void setUserCenterFavNumber(std::int64_t number) { userCenterFavNumber_ = number; }
    std::int64_t userCenterPublishNumber() const { return userCenterPublishNumber_; }
    void setUserCenterPublishNumber(std::int64_t number) { userCenterPublishNumber_ = number; }
    std::int64_t userCenterSubTagNumber() const { return userCenterSubTagNumber_; }
    void setUserCenterSubTagNumber(std::int64_t number) { userCenterSubTagNumber_ = number; }

    // Observers.
    void loginSuccess();
    void myUploadedVideoChange();
    void publishedCountChange(const platform::Notification& notification);
    void publishedVideoDeleted();

private:
    void addNotificationObservers();

    bool subTagIsChange_ = true;  // set at creation: the first visit loads everything
    std::int64_t userCenterFavNumber_ = 0;
    std::int64_t userCenterPublishNumber_ = 0;
    std::int64_t userCenterSubTagNumber_ = 0;
    std::once_flag observersAdded_;                  // the instance's own initialisation lock
    std::vector<platform::Subscription> observers_;  // kept for the life of the instance
};

}  // namespace tavo
