#pragma once
// The signature of the site's JSON requests, as the client computes it:
//   1. every parameter but "signature", keys in ascending byte order;
//   2. each value's text: nulls contribute nothing, arrays (and dictionaries) their compact
//      JSON text, texts themselves, integers their decimal text, reals their shortest
//      decimal text, booleans "1" or "0";
//   3. the texts joined without separator, the salt appended;
//   4. lowercase hexadecimal MD5 of the UTF-8 bytes.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace server {

class RequestSignature {
public:
    static std::string signedText(const platform::Dictionary& params, const std::string& salt);
    static std::string compute(const platform::Dictionary& params, const std::string& salt);
    // True when "signature" is present and equals the computed one.
    static bool verify(const platform::Dictionary& params, const std::string& salt);
    // The salt the client and the server share: 11 printable ASCII characters.
    static bool isWellFormedSalt(std::string_view salt);
    static constexpr std::size_t kSaltLength = 11;
};

}  // namespace server
