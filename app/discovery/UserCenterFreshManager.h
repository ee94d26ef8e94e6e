#pragma once
// Interim form until the user centre lands: the subscriptions-changed flag and the
// subscribed-tag count that the tag managers and the search guide write.
//
// Setting the flag broadcasts "SubTagIsChangeNotification" (the home feed refreshes on it);
// clearing it is silent. One instance per process. Main thread.

#include <cstdint>
#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class UserCenterFreshManager : public platform::Object {
    TAVO_OBJECT(UserCenterFreshManager, platform::Object)
public:
    static constexpr const char* kSubTagIsChangeNotification = "SubTagIsChangeNotification";

    static std::shared_ptr<UserCenterFreshManager> sharedInstance();

    // True once when the flag was set, which it clears.
    bool isNeedFresh();
    bool subTagIsChange() const { return subTagIsChange_; }
    void setSubTagIsChange(bool changed);
    std::int64_t userCenterSubTagNumber() const { return userCenterSubTagNumber_; }
    void setUserCenterSubTagNumber(std::int64_t number) { userCenterSubTagNumber_ = number; }

private:
    bool subTagIsChange_ = true;  // set at creation: the first visit loads everything
    std::int64_t userCenterSubTagNumber_ = 0;
};

}  // namespace tavo
