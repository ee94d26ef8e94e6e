#include "platform/graphics/AttributedText.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform {
namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The bytes of one BMP unit in UTF-8 (a lone surrogate has been replaced by U+FFFD).
std::uint32_t utf8Bytes(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

}  // namespace

void AttributedText::append(std::u16string_view text, const TextStyle& style) {
    if (!text.empty()) appendRun(text, style, std::nullopt);
}

void AttributedText::append(std::string_view utf8, const TextStyle& style) { append(toUtf16(utf8), style); }

void AttributedText::appendPlaceholder(std::u16string_view character, const TextStyle& style, InlinePlaceholder box) {
    appendRun(character.empty() ? std::u16string_view(u"\uFFFC") : character, style, box);
}

void AttributedText::appendRun(std::u16string_view text, const TextStyle& style, std::optional<InlinePlaceholder> box) {
    // Lone surrogates become U+FFFD, one unit each, so positions stay the caller's.
    std::u16string units(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1]))
            ++i;
        else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i]))
            units[i] = u'\uFFFD';
    }
    Run run{length(), units.size(), text_.size(), 0, style, box};
    auto offset = std::uint32_t(text_.size());
    text_ += fromUtf16(units);
    utf8OfUtf16_.pop_back();  // the end entry moves
    for (std::size_t i = 0; i < units.size(); ++i) {
        utf8OfUtf16_.push_back(offset);
        if (isHighSurrogate(units[i])) {  // a whole pair: both units map to its start
            utf8OfUtf16_.push_back(offset);
            offset += 4;
            ++i;
        } else {
            offset += utf8Bytes(units[i]);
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
