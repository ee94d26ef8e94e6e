#pragma once
// Text operations the whole client shares: the MD5 names of cache files, the URL escapes
// of query strings, trimming and the character counts of input limits. Counts and
// positions are in UTF-16 units, as the texts the limits were designed for.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace tavo {

struct Addtional {
    static std::string md5(std::string_view text);
    // The platform's URL escaping, then "/", ":", "+" and "-" escaped too.
    static std::string urlEncode(std::string_view text);
    // The platform's URL escaping, then every query delimiter and "-", "~", "_" escaped.
    static std::string urlEncode2(std::string_view text);
    // Kept for callers to come; nothing in the app calls these yet.
    static std::string urlDecode(std::string_view text);
    static std::string escapeForPost(std::string_view text);
    static std::string queryIdentifier(std::string_view text);
    static std::string stringByReplaceString(std::string_view text, std::string_view what, std::string_view character);
    static std::string trim(std::string_view text);
    // Kept for callers to come; nothing in the app calls these yet.
    static std::string trimString(std::string_view text);
    static std::string stringTrimAsNewsfeed(std::string_view text);
    static std::string stringByTrimmingWhitespace(std::string_view text);
    static std::string stringByFilterForStatusFromRest(std::string_view text);
    // An integer or a decimal number written alone (blanks around allowed); nil otherwise.
    // Kept for callers to come; nothing in the app calls these yet.
    static platform::Value stringToNumber(std::string_view text);
    static std::string fillUniqueId(std::string_view text, long long uniqueId);
    static std::size_t CountWord(std::string_view text);
    // Kept for callers to come; nothing in the app calls it yet.
    static std::size_t getCharLength(std::string_view text);
    // "a/b.jpg" with 120 → "a/b_120.jpg". An address without "." has no sized variant and
    // comes back unchanged.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::string getUrlBySize(std::string_view text, int size);

    // "k1=v1&k2=v2" in the dictionary's order; nothing when `dictionary` is not one.
    // Kept for callers to come; nothing in the app calls these yet.
    static std::optional<std::string> queryStringFromQueryDictionary(const platform::Value& dictionary, bool encode);
    static std::optional<std::string> componentsJoinedByDictionary(const platform::Value& dictionary,
                                                                   std::string_view separator);
    static std::string preParseER(std::string_view text);
};

}  // namespace tavo
