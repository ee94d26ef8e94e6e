#pragma once
// Percent-encodings and query texts.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

// Strict form: only the unreserved characters A-Z a-z 0-9 - . _ ~ stay; every other byte
// becomes %XX (uppercase hex). Safe for any query value or path segment.
std::string percentEncode(std::string_view text);

// The platform's URL escaping (stringByAddingPercentEscapes with UTF-8): keeps the
// characters legal in a URL, reserved ones included (! # $ & ' ( ) * + , / : ; = ? @ [ ]
// and the unreserved set), and escapes the rest. "%" itself IS escaped, so escaping is not
// idempotent: "100%" becomes "100%25".
std::string urlEscape(std::string_view text);
// The same for an address whose values are already percent-encoded: a "%" that begins a
// valid %XX escape stays as it is, so every value is escaped once.
std::string urlEscapeKeepingEscapes(std::string_view text);

// Decodes %XX and (for forms) '+' as a space; a malformed escape stays as it is.
std::string percentDecode(std::string_view text, bool plusAsSpace = false);

// "a=1&b=x%20y" → [("a","1"), ("b","x y")], in order; a pair without '=' has an empty value.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);
// Query pairs as a dictionary (the last of a repeated name wins).
Dictionary queryDictionary(std::string_view query);
// name=value pairs joined with '&', both sides strictly percent-encoded.
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace platform
