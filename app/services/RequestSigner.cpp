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
        if (value.isArray() || value.isDictionary()) text += platform::json::write(value);
        else if (value.isText()) text += value.text();
        else text += value.stringValue();
    }
    text += salt;
    return text;
}

std::string RequestSigner::signature(const Dictionary& params, std::string_view salt) {
    return platform::md5Hex(signedText(params, salt));
}

std::string RequestSigner::signedJson(const Dictionary& params, std::string_view salt) {
    Dictionary copy = params;
    copy.set(keys::kSignature, signature(params, salt));
    return platform::json::write(Value(std::move(copy)));
}

std::string RequestSigner::apiSalt() { return platform::Config::shared().text("salts.api"); }

}  // namespace tavo
