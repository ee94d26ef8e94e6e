#pragma once
// The text being edited and its selection, as text inputs share them. Positions and
// ranges count UTF-16 units (the phone's text type does, and delegates get ranges in
// them); the text itself is UTF-8. Every range handed in is clamped to the text.

#include <cstddef>
#include <string>

namespace platform {

struct TextRange {
    std::size_t location = 0;  // UTF-16 units
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

class TextBuffer {
public:
    const std::string& text() const { return text_; }
    // Puts the caret at the end.
    void setText(std::string text);
    std::size_t length() const { return length_; }
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range) { selection_ = clamp(range); }

    // What typing would replace: the selection.
    TextRange rangeForTyping() const { return selection_; }
    // What the erase key would remove: the selection, else the character before the
    // caret (both halves of a surrogate pair); empty at the start.
    TextRange rangeForDeleteBackward() const;
    // Replaces `range` and puts the caret after the replacement.
    void replace(TextRange range, const std::string& replacement);
    TextRange clamp(TextRange range) const;

    // Text still being composed by an input method; shown in place of the selection,
    // not part of text() until committed.
    const std::string& markedText() const { return marked_; }
    void setMarkedText(std::string text) { marked_ = std::move(text); }
    // The text as shown: with the composed text in place of the selection.
    std::string shownText() const;
    // The UTF-16 caret position in shownText().
    std::size_t shownCaret() const;

private:
    std::string text_;
    std::size_t length_ = 0;  // in UTF-16 units
    TextRange selection_;
    std::string marked_;
};

}  // namespace platform
