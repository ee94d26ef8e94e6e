#pragma once
// Request types of the client's own services: server switches ("get_switchs"), the
// activation report ("active_client", counted), the version check ("get_version") and the
// feedback form ("add_feedback", kept in order of arrival). Tests change the switches and
// the published version through the setters, and may give the next feedback a body of
// their own.

#include <mutex>
#include <optional>
#include <vector>

#include "server/support/Counters.h"
#include "server/api/ApiRouter.h"

namespace server {

class ClientApi {
public:
    explicit ClientApi(Counters& counters);
    void addTo(ApiRouter& router);

    void setSwitches(platform::Dictionary switches);
    platform::Dictionary switches() const;
    void setVersion(std::string versionCode, std::string descriptions);

    // The parameters of every feedback received, oldest first.
    std::vector<platform::Dictionary> feedbacks() const;
    // The next feedback is kept and answered with `body` instead of the success envelope.
    void answerNextFeedbackWith(platform::Value body);

private:
    Counters& counters_;
    mutable std::mutex mutex_;  // tests set, worker threads read
    platform::Dictionary switches_;
    std::string versionCode_;
    std::string descriptions_;
    std::vector<platform::Dictionary> feedbacks_;
    std::optional<platform::Value> nextFeedbackAnswer_;
};

}  // namespace server
