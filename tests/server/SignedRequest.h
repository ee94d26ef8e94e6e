#pragma once
// Signed API addresses built by the tests themselves from the documented rule (values in
// ascending key order, arrays as compact JSON, nulls skipped, numbers in decimal, the salt
// appended, lowercase hexadecimal MD5 as "signature"), independently of the server's code.

#include <string>

#include "platform/foundation/Value.h"

namespace server::testing {

std::string signatureOf(const platform::Dictionary& params, const std::string& salt);
// base + endpoint + "?client_info=...&json=..." with the signature added to the parameters.
std::string signedUrl(const std::string& base, const std::string& endpoint, platform::Dictionary params,
                      const std::string& salt);
std::string apiSalt();

}  // namespace server::testing
