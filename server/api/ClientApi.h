#pragma once
// Request types of the client's own services: server switches ("get_switchs"), the
// activation report ("active_client", counted) and the version check ("get_version").
// Tests change the switches and the published version through the setters.

#include <mutex>

#include "server/Counters.h"
#include "server/api/ApiRouter.h"

namespace server {

class ClientApi {
public:
    explicit ClientApi(Counters& counters);
    void addTo(ApiRouter& router);

    void setSwitches(platform::Dictionary switches);
    platform::Dictionary switches() const;
    void setVersion(std::string versionCode, std::string descriptions);

private:
    Counters& counters_;
    mutable std::mutex mutex_;  // tests set, worker threads read
    platform::Dictionary switches_;
    std::string versionCode_;
    std::string descriptions_;
};

}  // namespace server
