/*
 * Walks UTF-8 text once, decoding one code point at a time and either adding it to the word being
 * gathered or reporting that word and starting another. The pieces are views into the caller's
 * text, reported in order; joined again they give the same bytes. Empty text causes no call.
 */
#include "platform/webpage/WebTextPieces.h"

#include <string>
#include <utility>

namespace platform {

namespace {

// The code point at `text[i]` and its length in bytes (a broken sequence is one byte).
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length. For "。" (E3 80 82) it is 3, the mask 0xFF >> 4
    // keeps 3 of the lead byte, and six bits from each later byte make 0x3002.
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 1;
    // A sequence cut off by the end of the text must not be read past it.
    if (i + length > text.size()) length = 1;
    char32_t code = length == 1 ? byte : byte & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {code, length};
}

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool isClosing(char32_t c) {
    static const std::u32string closing =
        U"、。，．！？：；）」』】〉》〕”’…・ー々～ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return closing.find(c) != std::u32string::npos;
}

bool isOpening(char32_t c) {
    static const std::u32string opening = U"（「『【〈《〔“‘";
    return opening.find(c) != std::u32string::npos;
}

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

void splitWebText(std::string_view text, const std::function<void(std::string_view)>& onWord,
                  const std::function<void(std::string_view)>& onBlank) {
    std::size_t wordStart = 0, wordEnd = 0;  // the word being gathered: text[wordStart, wordEnd)
    bool endsWithOpening = false;            // nothing may break after it
    bool endsWithCjk = false;                // a Latin letter after it starts a new word
    auto flush = [&] {
        if (wordEnd > wordStart) onWord(text.substr(wordStart, wordEnd - wordStart));
        endsWithOpening = endsWithCjk = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        auto [code, length] = codePointAt(text, i);
        if (isBlank(code)) {
            flush();
            std::size_t end = i + 1;
            if (code == ' ')
                while (end < text.size() && text[end] == ' ') ++end;
            onBlank(text.substr(i, end - i));
            // Start and end move together, so the pending word is empty and a blank right after
            // this one reports no word.
            i = wordStart = wordEnd = end;
            continue;
        }
        bool cjk = breaksAnywhere(code) || isOpening(code);
        // With "ab「日。c", "「" starts a word after "ab", "日" joins it because an opening mark
        // precedes, "。" joins as a closing mark, and "c" starts anew: "ab", "「日。", "c".
        bool joins = isClosing(code) || endsWithOpening || (!cjk && !endsWithCjk);
        if (!joins) {
            flush();
            wordStart = i;
        }
        i += length;
        wordEnd = i;
        endsWithOpening = isOpening(code);
        endsWithCjk = cjk;
    }
    // A word that runs to the end of the text has no blank after it to report it.
    flush();
}

}  // namespace platform
