/*
 * Edits UTF-8 text through UTF-16 positions, keeping the cached length and the selection in step
 * with each change of the text.
 */
#include "platform/ui/TextBuffer.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform {

void TextBuffer::setText(std::string text) {
    text_ = std::move(text);
    length_ = utf16Length(text_);
    selection_ = {length_, 0};
}

TextRange TextBuffer::clamp(TextRange r) const {
    std::size_t location = std::min(r.location, length_);
    // The location is limited first so that the subtraction cannot wrap below zero: with length 5,
    // {3, 10} becomes {3, 2}.
    return {location, std::min(r.length, length_ - location)};
}

TextRange TextBuffer::rangeForDeleteBackward() const {
    if (selection_.length > 0 || selection_.location == 0) return selection_;
    std::u16string units = toUtf16(utf16Prefix(text_, selection_.location));
    std::size_t size = 1;
    // A low surrogate before the caret means the character takes two units; removing one would
    // leave a broken half.
    if (units.size() >= 2 && units.back() >= 0xDC00 && units.back() <= 0xDFFF) size = 2;
    return {selection_.location - size, size};
}

std::string TextBuffer::shownText() const {
    if (marked_.empty()) return text_;
    return utf16Prefix(text_, selection_.location) + marked_ +
           utf16SuffixFrom(text_, selection_.location + selection_.length);
}

std::size_t TextBuffer::shownCaret() const { return selection_.location + utf16Length(marked_); }

void TextBuffer::replace(TextRange range, const std::string& replacement) {
    range = clamp(range);
    text_ = utf16Prefix(text_, range.location) + replacement + utf16SuffixFrom(text_, range.location + range.length);
    length_ = utf16Length(text_);
    // Needs the new length_, because clamp measures against it.
    selection_ = clamp({range.location + utf16Length(replacement), 0});
    marked_.clear();
}

}  // namespace platform
