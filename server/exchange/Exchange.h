#pragma once
// One request being answered: what the route handlers read and write.

#include <optional>
#include <string>

#include "server/exchange/HttpForward.h"
#include "server/exchange/RequestRecord.h"

namespace server {

struct Exchange {
    const httplib::Request& request;
    httplib::Response& response;
    RequestRecord& record;
    // "http://" and the Host the client used, so that the addresses in answers reach this
    // server on whatever port it got.
    std::string baseUrl;
    bool ignoreRange = false;        // an armed fault: send files whole
    std::size_t bytesPerSecond = 0;  // an armed fault: pace file transfers
    std::optional<std::size_t> truncateAfter =
        std::nullopt;  // an armed fault: close file answers after this many bytes

    // A query or form value, decoded ("" when absent).
    std::string param(const std::string& name) const;
};

}  // namespace server
