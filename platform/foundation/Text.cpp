/*
 * Converts between UTF-8 and UTF-16 and lets UTF-8 strings be measured and cut at UTF-16
 * positions. One decoder serves toUtf16() and the counting functions, so they agree on the units
 * of malformed input too. The substring functions turn unit positions into byte offsets and then
 * cut the bytes. The helpers after them compare plain bytes, and lowercased() changes only A to Z,
 * so multi-byte characters pass through unchanged.
 */
#include "platform/foundation/Text.h"

#include <cstdarg>
#include <cstdio>

#include "platform/foundation/Utf8.h"

namespace platform {
namespace {

// Decodes one code point at `i`, advancing it; invalid bytes decode as U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // Read without a bounds check: callers must pass i < s.size().
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra;
    char32_t cp;
    // The lead byte's high bits tell how many bytes follow, and its low bits start the code point.
    // E4 B8 AD starts with 0x4, grows to 0x138 and ends as 0x4E2D.
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the bytes after it are decoded afresh: E4 41 gives
            // U+FFFD and then "A", and a cut-off E4 B8 at the end gives two U+FFFD.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a byte gives at most one unit, and a four-byte sequence gives two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, whose top
            // bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            // The reverse of the split in toUtf16(): D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i passes the second half.
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            continue;  // a lone surrogate half has no UTF-8 form
        }
        utf8::append(out, u);
    }
    return out;
}

// Titles and notes are ASCII and whole three-byte sequences (Chinese), one unit each and
// counted without decoding; anything else is decoded as toUtf16 decodes it.
std::size_t utf16Length(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t units = 0;
    for (std::size_t i = 0; i < size; ++units) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80 &&
                   (bytes[i + 2] & 0xC0) == 0x80) {
            i += 3;
        } else {
            // The loop header adds one unit per round, so only the second unit of a surrogate pair
            // is added here. Truncated sequences come this way too, which keeps the result equal
            // to toUtf16(utf8).size().
            units += unitsOf(decodeUtf8(utf8, i)) - 1;
        }
    }
    return units;
}

// Rounds down to a character boundary, and an index past the end gives utf8.size(). In "a",
// U+1F600, "b" index 3 is byte 5, while index 2 falls inside the pair and gives byte 1.
std::size_t utf8OffsetOfUtf16Index(std::string_view utf8, std::size_t index) {
    std::size_t units = 0, i = 0;
    while (i < utf8.size() && units < index) {
        std::size_t before = i;
        std::size_t n = unitsOf(decodeUtf8(utf8, i));
        if (units + n > index) return before;  // index falls inside a surrogate pair
        units += n;
    }
    return i;
}

// An offset inside a character counts that character whole: offset 1 in E4 B8 AD gives 1.
std::size_t utf16IndexOfUtf8Offset(std::string_view utf8, std::size_t offset) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size() && i < offset;) units += unitsOf(decodeUtf8(utf8, i));
    return units;
}

// Both ends round down, so half a surrogate pair is never returned: one unit from index 1 of "a",
// U+1F600 is empty.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length) {
    std::size_t begin = utf8OffsetOfUtf16Index(utf8, location);
    // Saturates so that a huge length means "to the end"; location 2 plus SIZE_MAX would wrap to 1
    // and put the end before the start.
    std::size_t endIndex = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    std::size_t end = utf8OffsetOfUtf16Index(utf8, endIndex);
    return std::string(utf8.substr(begin, end - begin));
}

std::string utf16Prefix(std::string_view utf8, std::size_t length) { return utf16Substring(utf8, 0, length); }

std::string utf16SuffixFrom(std::string_view utf8, std::size_t location) {
    return std::string(utf8.substr(utf8OffsetOfUtf16Index(utf8, location)));
}

bool hasPrefix(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool hasSuffix(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would be found at `start` each time without moving it on, and the loop
    // would not end.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        // Neighbouring separators give empty parts: "a,,b" becomes "a", "" and "b". An empty text
        // gives one empty part, and join() with the same separator restores the text.
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string escapedMarkup(std::string_view text, MarkupQuotes quotes) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source, so the "&" of an inserted entity is not escaped again.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += quotes == MarkupQuotes::Kept ? "\"" : "&quot;"; break;
            case '\'':
                out += quotes == MarkupQuotes::Kept ? "'" : (quotes == MarkupQuotes::Numeric ? "&#39;" : "&apos;");
                break;
            default: out += c;
        }
    }
    return out;
}

std::string replacingAll(std::string_view text, std::string_view what, std::string_view with) {
    // As in split(), an empty search text would match forever without advancing.
    if (what.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(what, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(with);
        // Goes on after the match in the source, so inserted text is not searched and replacing
        // "a" with "aa" ends.
        start = at + what.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string lowercased(std::string_view ascii) {
    std::string out(ascii);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    // vsnprintf() uses up the argument list it is given, so the measuring pass gets a copy and the
    // writing pass the original.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    // The length excludes the terminating null, hence the + 1; that null lands on the string's own
    // terminator. An encoding error gives a negative length and so an empty string.
    if (needed > 0) std::vsnprintf(out.data(), out.size() + 1, pattern, args);
    va_end(args);
    return out;
}

}  // namespace platform
