#pragma once
// UTF-8 checks shared by the readers and writers of outside formats, so that what a writer
// emits is what its reader accepts, and by the text decoders of the network layer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::utf8 {

// How far a well-formed sequence goes from `at`: all of it (`whole`), or else its longest
// well-formed start, at least the byte at `at`, which a replacing decoder reads as one
// U+FFFD. Overlong forms, surrogates and code points past U+10FFFF are not well formed.
struct Sequence {
    std::size_t length;
    bool whole;
};

inline Sequence sequenceAt(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(at);
    if (lead < 0x80) return {1, true};
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size() || byte(at + i) < low || byte(at + i) > high) return {i, false};
        low = 0x80, high = 0xBF;
    }
    return {length, true};
}

// The length of the well-formed sequence at `at` (1 to 4), or 0 when it is not one.
inline std::size_t sequenceLength(std::string_view text, std::size_t at) {
    Sequence sequence = sequenceAt(text, at);
    return sequence.whole ? sequence.length : 0;
}

inline bool isValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Runs of ASCII are the common case.
        while (at < text.size() && static_cast<std::uint8_t>(text[at]) < 0x80) ++at;
        if (at == text.size()) return true;
        std::size_t length = sequenceLength(text, at);
        if (!length) return false;
        at += length;
    }
    return true;
}

// Appends the UTF-8 form of a code point the caller has checked (at most U+10FFFF).
inline void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace platform::utf8
