#pragma once
// A text made of styled runs (font and colour each) and inline placeholders: single
// characters that draw nothing and take the room of a fixed box (ascent above the
// baseline, descent below, width), so that a picture can be painted there afterwards.
//
// The text is kept as UTF-8 for pango, but every position it hands out or takes is in
// UTF-16 units, as the app counts them; the index maps between the two are built while
// the text grows. A lone surrogate in appended UTF-16 text becomes U+FFFD (one unit), so
// positions stay those of the original text and pango is never given broken UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace platform {

struct TextStyle {
    Font font;
    Color color = Color::black();
};

struct InlinePlaceholder {
    double ascent = 0;   // points above the baseline
    double descent = 0;  // points below it
    double width = 0;
};

class AttributedText {
public:
    struct Run {
        std::size_t location = 0;  // UTF-16 units
        std::size_t length = 0;
        std::size_t byteStart = 0;  // the same run in text()
        std::size_t byteEnd = 0;
        TextStyle style;
        std::optional<InlinePlaceholder> placeholder;
    };

    // Appends a styled run; an empty text adds nothing.
    void append(std::u16string_view text, const TextStyle& style);
    void append(std::string_view utf8, const TextStyle& style);
    // Appends one placeholder run showing `character` nowhere (it keeps the text's length
    // honest for positions after it).
    void appendPlaceholder(std::u16string_view character, const TextStyle& style, InlinePlaceholder box);

    const std::string& text() const { return text_; }
    std::size_t length() const { return utf8OfUtf16_.size() - 1; }  // UTF-16 units
    bool isEmpty() const { return text_.empty(); }
    const std::vector<Run>& runs() const { return runs_; }

    // Byte offset in text() of a UTF-16 position (clamped to the end); the second half of a
    // surrogate pair maps to the start of its character, so a cut never splits it.
    std::size_t utf8Offset(std::size_t utf16Index) const;
    // UTF-16 position of a byte offset (a byte inside a character maps to that character).
    std::size_t utf16Index(std::size_t utf8Offset) const;

private:
    void appendRun(std::u16string_view text, const TextStyle& style, std::optional<InlinePlaceholder> box);

    std::string text_;
    std::vector<std::uint32_t> utf8OfUtf16_{0};  // one entry per UTF-16 unit, plus the end
    std::vector<Run> runs_;
};

}  // namespace platform
