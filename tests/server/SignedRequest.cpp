/*
 * Signs a parameter set and packs it, as percent-encoded JSON behind a fixed client_info, into the
 * query of an API address. The digest can also be taken alone, for requests that post their
 * parameters as a form.
 */
#include "tests/server/SignedRequest.h"

#include <map>

#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UrlEncoding.h"

namespace server::testing {

// Keys only set the order and are not hashed themselves: {"b": 2, "a": "x"} with salt "s" hashes
// "x2s". A "signature" already in params would be hashed like any other value.
std::string signatureOf(const platform::Dictionary& params, const std::string& salt) {
    std::map<std::string, std::string> ordered;  // std::map orders keys byte by byte
    for (const auto& [key, value] : params) {
        switch (value.type()) {
            case platform::Value::Type::Null:
            case platform::Value::Type::Nil: break;
            case platform::Value::Type::Array: ordered[key] = platform::json::write(value); break;
            case platform::Value::Type::Integer: ordered[key] = std::to_string(value.integerValue()); break;
            default: ordered[key] = value.text(); break;
        }
    }
    std::string text;
    for (const auto& [key, part] : ordered) text += part;
    return platform::md5Hex(text + salt);
}

std::string signedUrl(const std::string& base, const std::string& endpoint, platform::Dictionary params,
                      const std::string& salt) {
    // The digest is computed before set() adds it, so it does not cover itself.
    params.set("signature", signatureOf(params, salt));
    std::string clientInfo =
        R"({"model":"TestRig","os":"ios","screen":"1136x640","from":0,"version":"412","uniqid":"test","product":"Tavovideo_phone","mac":"02:00:00:00:00:00","net_type":"wifi","os_info":"Linux7.0","op":"op"})";
    return base + endpoint + "?client_info=" + platform::percentEncode(clientInfo) +
           "&json=" + platform::percentEncode(platform::json::write(platform::Value(params)));
}

std::string apiSalt() { return platform::Config::shared().text("salts.api"); }

}  // namespace server::testing
