#pragma once
// Push-target registration "/api/api.mqtt.php?type=add_target&...": counts registrations
// ("push.add_target") and keeps the last device token for tests.

#include <mutex>
#include <string>

#include "server/support/Counters.h"
#include "server/exchange/Exchange.h"

namespace server {

class PushService {
public:
    explicit PushService(Counters& counters) : counters_(counters) {}
    void handle(Exchange& exchange);
    std::string lastTarget() const;

private:
    Counters& counters_;
    mutable std::mutex mutex_;  // worker threads write, tests read
    std::string lastTarget_;
};

}  // namespace server
