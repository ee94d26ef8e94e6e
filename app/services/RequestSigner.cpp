#include "app/services/RequestSigner.h"

#include <algorithm>
#include <vector>

#include "app/services/ServiceKeys.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"

namespace tavo {
using platform::Dictionary;
using platform::Value;

std::string RequestSigner::signedText(const Dictionary& params, std::string_view salt) {
    std::vector<const Dictionary::Entry*> entries;
    entries.reserve(params.size());
    for (const auto& entry : params) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string text;
    for (const auto* entry : entries) {
        const Value& value = entry->second;
        if (value.isNilOrNull()) continue;
        if (value.isArray() || value.isDictionary())
            text += platform::json::write(value);
        else if (value.isText())
            text += value.text();
        else
            text += value.stringValue();
    }
    text += salt;
    return text;
}

std::string RequestSigner::signature(const Dictionary& params, std::string_view salt) {
    return platform::md5Hex(signedText(params, salt));
}

// The signature goes where `set` would put it: last, or in the place of a "signature" of the
// caller's own. Most calls have none, and their parameters are written as they stand with
// the signature joined after them, rather than copied into a dictionary that holds it.
std::string RequestSigner::signedJson(const Dictionary& params, std::string_view salt) {
    std::string sign = signature(params, salt);
    if (params.contains(keys::kSignature)) {
        Dictionary copy = params;
        copy.set(keys::kSignature, std::move(sign));
        return platform::json::write(copy);
    }
    std::string json = platform::json::write(params);
    const std::string member = platform::json::write(Dictionary{{std::string(keys::kSignature), std::move(sign)}});
    json.pop_back();  // the closing brace, which the member brings
    if (!params.empty()) json += ',';
    json.append(member, 1);
    return json;
}

std::string RequestSigner::apiSalt() { return platform::Config::shared().text("salts.api"); }

}  // namespace tavo
