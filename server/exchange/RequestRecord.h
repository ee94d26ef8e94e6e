#pragma once
// What the server keeps of one request for the tests: where it went, what it asked for and
// whether its signature held. Secrets stay in it only as the client sent them; it is never
// logged to a console.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace server {

struct RequestRecord {
    std::string method;
    std::string path;
    std::string type;                    // the API request type, or the "type" query pair
    platform::Dictionary query;          // query and form pairs, decoded
    platform::Dictionary params;         // the signed "json" parameters (signature included)
    std::string userHex;                 // "user_hex" of the parameters, when sent
    std::optional<bool> signatureValid;  // absent for requests that are not signed
    std::string fault;                   // the injected fault that answered, if any
    int status = 0;
};

}  // namespace server
