/*
 * Joins a request's parameter values and a salt into one text and hashes it; verification repeats
 * this over the received parameters and compares the result with the signature they carry.
 */
#include "server/exchange/RequestSignature.h"

#include <algorithm>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"

namespace server {

std::string RequestSignature::signedText(const platform::Dictionary& params, const std::string& salt) {
    std::vector<std::string> keys = params.keys();
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys) {
        // Left out so that verify can pass the received dictionary, signature included, and still
        // get the text that was signed.
        if (key == "signature") continue;
        const platform::Value& value = params.get(key);
        if (value.isNilOrNull()) continue;
        // Key names set the order but are not in the text: b=2 and a="x" with the salt "S" give
        // "x2S".
        text += (value.isArray() || value.isDictionary()) ? platform::json::write(value) : value.stringValue();
    }
    return text + salt;
}

std::string RequestSignature::compute(const platform::Dictionary& params, const std::string& salt) {
    return platform::md5Hex(signedText(params, salt));
}

bool RequestSignature::verify(const platform::Dictionary& params, const std::string& salt) {
    const platform::Value& given = params.get("signature");
    return given.isText() && given.text() == compute(params, salt);
}

bool RequestSignature::isWellFormedSalt(std::string_view salt) {
    if (salt.size() != kSaltLength) return false;
    for (unsigned char c : salt)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace server
