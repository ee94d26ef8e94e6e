#pragma once
// A signed API request as its handler sees it: checked, decoded parameters.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace server {

struct ApiRequest {
    std::string type;
    platform::Dictionary params;
    std::string userHex;     // "user_hex" of the parameters ("" when not sent)
    std::string clientInfo;  // the "client_info" text as sent

    const platform::Value& get(std::string_view key) const { return params.get(key); }
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    // Integer value of a number or a text parameter, `fallback` when absent or null.
    std::int64_t integer(std::string_view key, std::int64_t fallback) const;
};

}  // namespace server
