#include "platform/graphics/AttributedText.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform {
namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void AttributedText::append(std::u16string_view text, const TextStyle& style) {
    if (!text.empty()) appendRun(text, style, std::nullopt);
}

void AttributedText::append(std::string_view utf8, const TextStyle& style) { append(toUtf16(utf8), style); }

void AttributedText::appendPlaceholder(std::u16string_view character, const TextStyle& style, InlinePlaceholder box) {
    appendRun(character.empty() ? std::u16string_view(u"\uFFFC") : character, style, box);
}

void AttributedText::appendRun(std::u16string_view text, const TextStyle& style, std::optional<InlinePlaceholder> box) {
    Run run{length(), text.size(), text_.size(), 0, style, box};
    utf8OfUtf16_.pop_back();  // the end entry moves
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto start = std::uint32_t(text_.size());
        char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(text_, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            utf8OfUtf16_.push_back(start);
            utf8OfUtf16_.push_back(start);
            ++i;
        } else {
            appendUtf8(text_, isHighSurrogate(unit) || isLowSurrogate(unit) ? char32_t(0xFFFD) : char32_t(unit));
            utf8OfUtf16_.push_back(start);
        }
    }
    utf8OfUtf16_.push_back(std::uint32_t(text_.size()));
    run.byteEnd = text_.size();
    runs_.push_back(std::move(run));
}

std::size_t AttributedText::utf8Offset(std::size_t utf16Index) const {
    return utf8OfUtf16_[std::min(utf16Index, length())];
}

std::size_t AttributedText::utf16Index(std::size_t utf8Offset) const {
    if (utf8Offset >= text_.size()) return length();
    // The last unit starting at or before the byte, then back to the start of its pair.
    auto after = std::upper_bound(utf8OfUtf16_.begin(), utf8OfUtf16_.end(), std::uint32_t(utf8Offset));
    auto index = std::size_t(after - utf8OfUtf16_.begin()) - 1;
    while (index > 0 && utf8OfUtf16_[index - 1] == utf8OfUtf16_[index]) --index;
    return index;
}

}  // namespace platform
