/*
 * Counts a report before countPlay_ sees its vid, so one answered with 503 stays counted; a report
 * without a vid skips countPlay_ entirely.
 */
#include "server/services/BeaconService.h"

#include "server/exchange/Replies.h"

namespace server {

void BeaconService::handle(Exchange& exchange) const {
    exchange.record.type = "stat";
    counters_.increment("stat.gif");
    if (std::string vid = exchange.param("vid"); !vid.empty()) {
        counters_.increment("stat.gif:" + vid);
        if (!countPlay_(vid)) return replies::html(exchange.response, "503", "Service Unavailable", 503);
    }
    replies::gif(exchange.response);
}

}  // namespace server
