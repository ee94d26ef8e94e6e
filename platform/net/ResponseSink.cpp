/*
 * Finds a header by scanning the whole list; a missing header and an empty one both give "".
 */
#include "platform/net/ResponseSink.h"

#include "platform/foundation/Text.h"

namespace platform {

std::string headerValue(const HeaderList& headers, std::string_view name) {
    std::string wanted = lowercased(name);
    std::string found;
    for (const auto& [key, value] : headers)
        if (lowercased(key) == wanted) found = value;
    return found;
}

}  // namespace platform
