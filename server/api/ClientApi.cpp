/*
 * Answers the client's service requests from state held in memory, which tests change through the
 * setters while worker threads read it. One mutex guards that state; the activation count goes to
 * the shared counters instead.
 */
#include "server/api/ClientApi.h"

#include <httplib.h>

#include "server/api/Envelope.h"

namespace server {

using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

ClientApi::ClientApi(Counters& counters)
    : counters_(counters),
      switches_{{"share_default_img", "{base}/pic/start/launch.jpg"},
                {"switch_reccommend", 1},
                {"switch_m3u8", 1},
                {"switch_m3u8_duration", "900000"}},
      versionCode_("100"),
      descriptions_("") {}

// The handlers capture `this`, so the object must stay in place for as long as the router may call
// them.
void ClientApi::addTo(ApiRouter& router) {
    // switches() takes the lock itself; holding the mutex here as well would deadlock.
    router.add("get_switchs", Endpoint::Public,
               [this](const ApiRequest&) -> Value { return envelope::success(switches(), 1); });
    router.add("active_client", Endpoint::Public, [this](const ApiRequest&) -> Value {
        counters_.increment("active_client");
        return envelope::success(Value::null(), 0);
    });
    router.add("get_version", Endpoint::Public, [this](const ApiRequest&) -> Value {
        std::lock_guard lock(mutex_);
        return envelope::success(Dictionary{{"version_code", versionCode_}, {"descriptions", descriptions_}}, 1);
    });
    router.add("add_feedback", Endpoint::App, [this](const ApiRequest& request) -> Value {
        // An empty feedback is refused before it is kept, and leaves a prepared answer for the
        // next one.
        if (request.text("content").empty()) return envelope::failure(envelope::kBadParameter, "content is empty");
        std::lock_guard lock(mutex_);
        feedbacks_.push_back(request.params);
        if (nextFeedbackAnswer_) {
            Value body = std::move(*nextFeedbackAnswer_);
            // A moved-from optional still holds a value, so without the reset later feedbacks
            // would get the emptied body.
            nextFeedbackAnswer_.reset();
            return body;
        }
        return envelope::success(Value::null(), 0);
    });
}

// Replaces the whole table: defaults missing from the new one are gone.
void ClientApi::setSwitches(Dictionary switches) {
    std::lock_guard lock(mutex_);
    switches_ = std::move(switches);
}

Dictionary ClientApi::switches() const {
    std::lock_guard lock(mutex_);
    return switches_;
}

void ClientApi::setVersion(std::string versionCode, std::string descriptions) {
    std::lock_guard lock(mutex_);
    versionCode_ = std::move(versionCode);
    descriptions_ = std::move(descriptions);
}

std::vector<Dictionary> ClientApi::feedbacks() const {
    std::lock_guard lock(mutex_);
    return feedbacks_;
}

// Holds one body: a second call before a feedback arrives replaces the first.
void ClientApi::answerNextFeedbackWith(Value body) {
    std::lock_guard lock(mutex_);
    nextFeedbackAnswer_ = std::move(body);
}

}  // namespace server
