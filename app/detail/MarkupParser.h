#pragma once
// Turns a comment's coded text into the styled text the comment rows draw: plain text in
// bold 12-point grey, and each emoticon code replaced by one invisible placeholder
// character that reserves a 13 × 14 box for its picture. The image records say which
// picture goes at which placeholder.
//
// A comment comes from other users and may be of any length: only its first
// kMaxMarkupLength UTF-16 units are read (cut between characters, never inside a
// surrogate pair, and marked with "…"), and the markup rule runs under a work limit, so
// no comment holds the main thread. Measuring (CommentRows) reads the same part.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/RegularExpression.h"
#include "platform/graphics/AttributedText.h"

namespace tavo {

// Where a code's picture goes: the picture name and the placeholder's UTF-16 index.
struct ImageRecord {
    std::string fileName;
    std::size_t location = 0;
    bool operator==(const ImageRecord&) const = default;
};

// What a page hands to a row: the styled text and its image records.
struct DisplayText {
    std::shared_ptr<const platform::AttributedText> attr;
    std::vector<ImageRecord> imgs;
};

class MarkupParser {
public:
    static constexpr std::size_t kMaxMarkupLength = 2000;
    // The placeholder's box and its character.
    static constexpr double kPictureAscent = 12, kPictureDescent = 2, kPictureWidth = 13;
    static constexpr std::u16string_view kPlaceholderCharacter = u"\u8D62";  // 赢

    MarkupParser() = default;

    // Appends the styled form of `markup` to `total` and fills images(); an empty text
    // appends nothing.
    void attrStringFromMarkup(std::string_view markup, platform::AttributedText& total);
    // One match of the markup rule: its text run, then its code's placeholder.
    void aas(std::u16string_view markup, platform::AttributedText& total, const platform::TextMatch& match);

    const std::vector<ImageRecord>& images() const { return images_; }
    void setImages(std::vector<ImageRecord> images) { images_ = std::move(images); }

    // The matches of the markup rule over the readable part of a text, each with group 1
    // (the text before a code) and group 2 (a code, or empty at the end).
    static platform::TextMatches markupMatches(std::u16string_view text);
    // The part of a comment that is read: at most kMaxMarkupLength units, then "…".
    static std::u16string readablePart(std::string_view markup);
    // The picture name of a code: from its third character to the first "`]", + ".png".
    static std::string pictureNameOfCode(std::u16string_view code);
    // The style of plain text runs (bold system font 12, grey 74/255).
    static const platform::TextStyle& textStyle();

private:
    std::vector<ImageRecord> images_;
};

}  // namespace tavo
