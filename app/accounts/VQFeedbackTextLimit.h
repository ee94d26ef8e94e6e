#pragma once
// The length limits of the feedback form, counted in UTF-16 units as the site's limits
// are: an emoji counts two units or more. A text is cut only between whole characters
// (an emoji with its modifiers, a letter with its marks), so a cut never sends half of one.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/TextBuffer.h"

namespace tavo {

class VQFeedbackTextLimit {
public:
    static constexpr std::size_t kTextLimit = 150;
    static constexpr std::size_t kContactLimit = 100;

    // The length the limits count, in UTF-16 units.
    static std::size_t length(std::string_view text);
    // The longest run of whole characters from the start at most `units` long.
    static std::string prefix(std::string_view text, std::size_t units);
    // Whether `text` with the UTF-16 `range` replaced stays within `limit` units.
    static bool fits(std::string_view text, platform::TextRange range, std::string_view replacement, std::size_t limit);
    // `text` with the UTF-16 `range` replaced, then cut to `limit` units on whole
    // characters: what the user typed or pasted goes in up to the limit and the old text
    // after the range fills what is left.
    static std::string replacedWithin(std::string_view text, platform::TextRange range, std::string_view replacement,
                                      std::size_t limit);
};

}  // namespace tavo
