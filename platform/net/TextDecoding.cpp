#include "platform/net/TextDecoding.h"

#include <iconv.h>

#include <cerrno>

#include "platform/foundation/Utf8.h"

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// 0x80 to 0x9F of windows-1252. The five it leaves unassigned read as the C1 controls of
// their own value, as browsers read them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

template <typename High>
std::string singleByteToUtf8(std::string_view bytes, High high) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char byte : bytes) {
        if (byte < 0x80)
            text += static_cast<char>(byte);
        else
            utf8::append(text, high(byte));
    }
    return text;
}

// Converts through iconv. At a byte iconv refuses, `refused(text, byte)` appends what stands
// for it and says whether to go on at the next byte. iconv refuses a character cut off by the
// end as it does a wrong byte; it cannot say whether the bytes would have made one, so it is
// read again from its second byte too: whatever ASCII stands there (markup) is kept.
template <typename Refused>
std::optional<std::string> convert(std::string_view bytes, const char* charset, Refused refused) {
    iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    char chunk[16 * 1024];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    bool whole = true;
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
        int error = errno;
        text.append(chunk, std::size_t(out - chunk));
        if (converted != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // EILSEQ, a byte that starts nothing here, or EINVAL, too few bytes left for what it starts
        if (!refused(text, static_cast<std::uint8_t>(*in))) {
            whole = false;
            break;
        }
        ++in;
        --inLeft;
    }
    if (whole) {
        // A converter may hold a character back to see what follows it (Big5-HKSCS does).
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        iconv(converter, nullptr, nullptr, &out, &outLeft);
        text.append(chunk, std::size_t(out - chunk));
    }
    iconv_close(converter);
    if (!whole) return std::nullopt;
    return text;
}

}  // namespace

std::string latin1ToUtf8(std::string_view bytes) {
    return singleByteToUtf8(bytes, [](unsigned char byte) { return char32_t(byte); });
}

std::string windows1252ToUtf8(std::string_view bytes) {
    return singleByteToUtf8(
        bytes, [](unsigned char byte) { return byte < 0xA0 ? kWindows1252High[byte - 0x80] : char32_t(byte); });
}

std::string userDefinedToUtf8(std::string_view bytes) {
    return singleByteToUtf8(bytes, [](unsigned char byte) { return char32_t(0xF780 + byte - 0x80); });
}

std::string utf8Replacing(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t kept = 0;  // where the well-formed bytes not yet copied start
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        utf8::Sequence sequence = utf8::sequenceAt(bytes, at);
        if (!sequence.whole) {
            text.append(bytes.substr(kept, at - kept));
            text.append(kReplacement);
            kept = at + sequence.length;
        }
        at += sequence.length;
    }
    text.append(bytes.substr(kept));
    return text;
}

std::string utf16Replacing(std::string_view bytes, bool bigEndian) {
    auto unitAt = [&](std::size_t at) {
        auto first = static_cast<std::uint8_t>(bytes[at]), second = static_cast<std::uint8_t>(bytes[at + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t unit = unitAt(at);
        if (unit < 0xD800 || unit > 0xDFFF) {
            utf8::append(text, unit);
            continue;
        }
        if (unit < 0xDC00 && at + 3 < bytes.size()) {
            char32_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                utf8::append(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        text.append(kReplacement);  // half a pair alone; what follows it is read on its own
    }
    if (at < bytes.size()) text.append(kReplacement);
    return text;
}

std::optional<std::string> iconvStrict(std::string_view bytes, const char* charset) {
    return convert(bytes, charset, [](std::string&, std::uint8_t) { return false; });
}

std::optional<std::string> iconvReplacing(std::string_view bytes, const char* charset,
                                          char32_t (*strayByte)(std::uint8_t)) {
    return convert(bytes, charset, [strayByte](std::string& text, std::uint8_t byte) {
        char32_t stray = strayByte ? strayByte(byte) : 0;
        if (stray)
            utf8::append(text, stray);
        else
            text.append(kReplacement);
        return true;
    });
}

}  // namespace platform
