#pragma once
// The signature of the site's API requests, shared with the server: every parameter value
// in ascending key order (plain byte order of the keys), joined without separators — a
// text as it is, a number in decimal, an array (or dictionary) as its compact JSON text,
// a null skipped — then the salt; "signature" is the lowercase hexadecimal MD5 of that.
// The caller's parameters are never changed, so cache keys stay free of the signature.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace tavo {

class RequestSigner {
public:
    static std::string signedText(const platform::Dictionary& params, std::string_view salt);
    static std::string signature(const platform::Dictionary& params, std::string_view salt);
    // The parameters plus "signature", as compact JSON text (not yet percent-encoded).
    static std::string signedJson(const platform::Dictionary& params, std::string_view salt);
    // The salt of API requests, from the configuration ("salts.api"). Never log it.
    static std::string apiSalt();
};

}  // namespace tavo
