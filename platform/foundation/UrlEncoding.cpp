/*
 * Turns bytes into percent-encoded text and back, and builds and splits query strings on top of
 * that. Two 256-entry tables worked out at compile time say which bytes stay, and one loop serves
 * both encoders with the table its caller picks. The order of steps keeps query values intact:
 * splitting happens on the raw '&' and '=' before decoding, and building encodes both sides before
 * the separators go in, so an '&' inside a value travels as %26.
 */
#include "platform/foundation/UrlEncoding.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

const char kHex[] = "0123456789ABCDEF";

constexpr bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

constexpr bool isUrlLegal(unsigned char c) {
    return isUnreserved(c) ||
           (c != 0 && std::string_view("!#$&'()*+,/:;=?@[]").find(static_cast<char>(c)) != std::string_view::npos);
}

// Whether each byte is kept as it is, looked up rather than worked out: a request's JSON
// text passes through here whole on every call.
using KeptBytes = std::array<bool, 256>;

// Evaluated at compile time for the constants below, so the predicate passed in has to be
// constexpr as well.
constexpr KeptBytes keptBy(bool (*keep)(unsigned char)) {
    KeptBytes kept{};
    for (unsigned c = 0; c < kept.size(); ++c) kept[c] = keep(static_cast<unsigned char>(c));
    return kept;
}

constexpr KeptBytes kUnreserved = keptBy(isUnreserved);
constexpr KeptBytes kUrlLegal = keptBy(isUrlLegal);

// Written through a pointer into room for the longest result, then cut to length.
std::string escape(std::string_view text, const KeptBytes& kept) {
    // A byte yields at most three characters: "a b" gets room for 9 and uses 5, as "a%20b".
    std::string out(text.size() * 3, '\0');
    char* at = out.data();
    // Read as unsigned, so that bytes from 0x80 up index the upper half of the table and shift to
    // a digit of 0 to 15.
    for (unsigned char c : text) {
        if (kept[c]) {
            *at++ = static_cast<char>(c);
        } else {
            *at++ = '%';
            *at++ = kHex[c >> 4];
            *at++ = kHex[c & 0xF];
        }
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view text) { return escape(text, kUnreserved); }

std::string urlEscape(std::string_view text) { return escape(text, kUrlLegal); }

// Collects plain runs and escapes them when a valid escape or the end of the text is reached;
// hence the loop runs one step past the last byte. "a b%20%" gives "a%20b", then "%20" untouched,
// then "%25" for the lone percent sign.
std::string urlEscapeKeepingEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t plain = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool escapeAhead = i < text.size() && text[i] == '%' && i + 2 < text.size() &&
                                 hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0;
        if (i < text.size() && !escapeAhead) continue;
        out += urlEscape(text.substr(plain, i - plain));
        if (escapeAhead) {
            out += text.substr(i, 3);
            i += 2;
        }
        plain = i + 1;
    }
    return out;
}

// Decodes in one pass and does not read its own output again: "%2541" gives "%41". With
// plusAsSpace, "%2B" still gives a plus, since the replacement looks at raw characters.
std::string percentDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusAsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view part = query.substr(start, end - start);
        // Empty parts, as in "a=1&&b=2", give no pair. The first '=' divides, so "a=b=c" has the
        // value "b=c".
        if (!part.empty()) {
            std::size_t eq = part.find('=');
            std::string_view name = part.substr(0, eq);
            std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
            pairs.emplace_back(percentDecode(name, true), percentDecode(value, true));
        }
        start = end + 1;
    }
    return pairs;
}

// A repeated name keeps its first place but takes the last value: "a=1&b=2&a=3" gives a=3, then
// b=2.
Dictionary queryDictionary(std::string_view query) {
    DictionaryBuilder d;
    for (auto& [name, value] : parseQuery(query)) d.add(std::move(name), Value(std::move(value)));
    return d.finish();
}

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Any pair adds at least its '=', so a non-empty text means that a pair came before, even
        // one with an empty name.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

}  // namespace platform
