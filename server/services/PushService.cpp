/*
 * Accepts a registration only with the right type and a non-empty target; anything else gets error
 * code 1 and leaves the counter and the kept target as they were.
 */
#include "server/services/PushService.h"

#include "server/exchange/Replies.h"

namespace server {

using platform::Dictionary;

void PushService::handle(Exchange& exchange) {
    if (exchange.param("type") != "add_target" || exchange.param("target").empty()) {
        replies::json(exchange.response, Dictionary{{"error", Dictionary{{"code", 1}, {"msg", "参数错误"}}}});
        return;
    }
    counters_.increment("push.add_target");
    {
        std::lock_guard lock(mutex_);
        lastTarget_ = exchange.param("target");
    }
    replies::json(exchange.response, Dictionary{{"error", Dictionary{{"code", 0}, {"msg", ""}}}});
}

// Returns a copy made under the lock, so a later registration cannot change it.
std::string PushService::lastTarget() const {
    std::lock_guard lock(mutex_);
    return lastTarget_;
}

}  // namespace server
