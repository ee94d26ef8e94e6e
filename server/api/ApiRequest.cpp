/*
 * Reads single parameters of a request as text or as an integer, with a fallback for those not
 * sent.
 */
#include "server/api/ApiRequest.h"

namespace server {

std::string ApiRequest::text(std::string_view key, std::string_view fallback) const {
    const platform::Value& value = params.get(key);
    return value.isNilOrNull() ? std::string(fallback) : value.stringValue();
}

std::int64_t ApiRequest::integer(std::string_view key, std::int64_t fallback) const {
    const platform::Value& value = params.get(key);
    if (value.isNilOrNull()) return fallback;
    // Empty text counts as not sent here, whereas text() returns it.
    if (value.isText() && value.text().empty()) return fallback;
    return value.integerValue();
}

}  // namespace server
