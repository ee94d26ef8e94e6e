#pragma once
// The length limits of the feedback form, counted in whole characters as the user sees
// them: an emoji (joined, with a skin tone, a flag) or a letter with its marks is one
// character, and a text is never cut inside one. Counting UTF-16 units instead would let a
// cut fall between the halves of a surrogate pair and send a broken text.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/TextBuffer.h"

namespace tavo {

class VQFeedbackTextLimit {
public:
    static constexpr std::size_t kTextLimit = 150;
    static constexpr std::size_t kContactLimit = 100;

    static std::size_t characterCount(std::string_view text);
    // The first `count` whole characters.
    static std::string prefix(std::string_view text, std::size_t count);
    // `text` with the UTF-16 `range` replaced, then cut to `limit` whole characters: what
    // the user typed or pasted goes in up to the limit and the old text after the range
    // fills what is left.
    static std::string replacedWithin(std::string_view text, platform::TextRange range, std::string_view replacement,
                                      std::size_t limit);
};

}  // namespace tavo
