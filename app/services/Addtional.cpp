#include "app/services/Addtional.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"

namespace tavo {
using platform::replacingAll;

namespace {

// The escapes urlEncode2 adds over the platform's URL escaping, in the order applied.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kQueryEscapes{{
    {";", "%3B"},
    {"/", "%2F"},
    {"?", "%3F"},
    {":", "%3A"},
    {"@", "%40"},
    {"&", "%26"},
    {"=", "%3D"},
    {"+", "%2B"},
    {"$", "%24"},
    {",", "%2C"},
    {"!", "%21"},
    {"'", "%27"},
    {"(", "%28"},
    {")", "%29"},
    {"*", "%2A"},
    {"-", "%2D"},
    {"~", "%7E"},
    {"_", "%5F"},
}};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::string Addtional::md5(std::string_view text) { return platform::md5Hex(text); }

std::string Addtional::urlEncode(std::string_view text) {
    std::string out = platform::urlEscape(text);
    for (auto [what, with] : {std::pair{"/", "%2F"}, {":", "%3A"}, {"+", "%2B"}, {"-", "%2D"}})
        out = replacingAll(out, what, with);
    return out;
}

std::string Addtional::urlEncode2(std::string_view text) {
    std::string out = platform::urlEscape(text);
    for (auto [what, with] : kQueryEscapes) out = replacingAll(out, what, with);
    return out;
}

std::string Addtional::urlDecode(std::string_view text) {
    std::string out(text);
    for (auto [character, escape] : kQueryEscapes) out = replacingAll(out, escape, character);
    return platform::percentDecode(out);
}

std::string Addtional::escapeForPost(std::string_view text) { return replacingAll(text, "&", "\\&"); }

std::string Addtional::queryIdentifier(std::string_view text) {
    return urlEncode(replacingAll(replacingAll(text, "&", ""), "=", ""));
}

std::string Addtional::stringByReplaceString(std::string_view text, std::string_view what, std::string_view character) {
    return replacingAll(text, what, character);
}

std::string Addtional::trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) < 33) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Addtional::trimString(std::string_view text) {
    return platform::trimmed(replacingAll(replacingAll(text, "\r", ""), "\n", ""));
}

std::string Addtional::stringTrimAsNewsfeed(std::string_view text) {
    std::string out = replacingAll(replacingAll(text, "\r\n", " "), "\n", " ");
    while (platform::contains(out, "  ")) out = replacingAll(out, "  ", " ");
    return platform::trimmed(out);
}

std::string Addtional::stringByTrimmingWhitespace(std::string_view text) {
    std::string out;
    bool leading = true, lastBlank = false;
    for (char c : text) {
        if (c == '\n') continue;
        if (c == ' ') {
            if (leading || lastBlank) continue;
            lastBlank = true;
        } else {
            leading = false;
            lastBlank = false;
        }
        out += c;
    }
    return out;
}

std::string Addtional::stringByFilterForStatusFromRest(std::string_view text) {
    static constexpr std::string_view kSoftHyphen = "\xC2\xAD";
    std::string out = replacingAll(text, "&shy;", "");
    while (platform::hasPrefix(out, kSoftHyphen)) out.erase(0, kSoftHyphen.size());
    while (platform::hasSuffix(out, kSoftHyphen)) out.erase(out.size() - kSoftHyphen.size());
    return out;
}

platform::Value Addtional::stringToNumber(std::string_view text) {
    std::string body = platform::trimmed(text);
    std::size_t i = 0;
    if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
    std::size_t digits = 0, point = 0;
    for (; i < body.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(body[i])))
            ++digits;
        else if (body[i] == '.' && ++point == 1)
            continue;
        else
            return {};
    }
    if (digits == 0) return {};
    if (point == 0) return platform::Value(platform::integerValueOfText(body));
    return platform::Value(platform::doubleValueOfText(body));
}

std::string Addtional::fillUniqueId(std::string_view text, long long uniqueId) {
    static constexpr std::string_view kMarker = "{uniqueid}";
    const std::string lower = platform::lowercased(text);
    const std::string number = std::to_string(uniqueId);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = lower.find(kMarker, from)) != std::string::npos; from = at + kMarker.size())
        out.append(text.substr(from, at - from)).append(number);
    out.append(text.substr(from));
    return out;
}

std::size_t Addtional::CountWord(std::string_view text) {
    std::size_t wide = 0, narrow = 0;
    bool onlyBlanks = true;
    for (char16_t c : platform::toUtf16(text)) {
        if (!isBlank(c)) onlyBlanks = false;
        if (c < 0x80 || isBlank(c))
            ++narrow;
        else
            ++wide;
    }
    if (onlyBlanks) return 0;
    return wide + (narrow + 1) / 2;
}

std::size_t Addtional::getCharLength(std::string_view text) {
    std::size_t count = 0;
    for (char16_t c : platform::toUtf16(text)) count += ((c & 0xFF) != 0) + ((c >> 8) != 0);
    return count;
}

std::string Addtional::getUrlBySize(std::string_view text, int size) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return std::string(text);
    return platform::format("%.*s_%d%.*s", static_cast<int>(dot), text.data(), size,
                            static_cast<int>(text.size() - dot), text.data() + dot);
}

std::optional<std::string> Addtional::queryStringFromQueryDictionary(const platform::Value& dictionary, bool encode) {
    if (!dictionary.isDictionary()) return std::nullopt;
    std::string out;
    for (const auto& [key, value] : dictionary.dictionary()) {
        const std::string text = value.stringValue();
        out += (out.empty() ? "" : "&") + key + "=" + (encode ? urlEncode2(text) : text);
    }
    return out;
}

std::optional<std::string> Addtional::componentsJoinedByDictionary(const platform::Value& dictionary,
                                                                   std::string_view separator) {
    if (!dictionary.isDictionary() || dictionary.dictionary().empty()) return std::nullopt;
    std::string out;
    for (const auto& [key, value] : dictionary.dictionary())
        out.append(separator).append(key).append("=").append(value.stringValue());
    return out.substr(1);
}

std::string Addtional::preParseER(std::string_view text) {
    return platform::escapedMarkup(text, platform::MarkupQuotes::Named);
}

}  // namespace tavo
