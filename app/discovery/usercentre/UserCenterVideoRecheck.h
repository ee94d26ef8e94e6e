#pragma once
// While the user centre shows: every 45 seconds its counters view asks the user's videos
// again, 10 seconds after the timer fires, so the failed-upload badge follows the site.
// Main thread only.

#include <memory>

#include "app/discovery/usercentre/UserCenterSectionView.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

class UserCenterVideoRecheck {
public:
    static constexpr double kTimerInterval = 45;
    static constexpr double kVideoRecheckDelay = 10;

    UserCenterVideoRecheck() = default;
    // Stops the timer and drops an ask still waiting.
    ~UserCenterVideoRecheck();
    UserCenterVideoRecheck(const UserCenterVideoRecheck&) = delete;
    UserCenterVideoRecheck& operator=(const UserCenterVideoRecheck&) = delete;

    void setCounters(std::weak_ptr<UserCenterSectionView> counters) { counters_ = std::move(counters); }
    // A running timer stops first.
    void start();
    void stop();
    // The counters view asks the user's videos `kVideoRecheckDelay` seconds from now.
    void recheckSoon();
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }

private:
    std::weak_ptr<UserCenterSectionView> counters_;
    std::shared_ptr<platform::Timer> timer_;  // the run loop fires it
};

}  // namespace tavo
