/*
 * Checks and applies edits against a limit counted in UTF-16 units. fits tells whether an edit can
 * go in as it stands, and replacedWithin builds the cut result for one that cannot. Both clamp the
 * start to the text, so a range past the end removes nothing.
 */
#include "app/accounts/VQFeedbackTextLimit.h"

#include <algorithm>

#include "app/services/WholeCharacters.h"
#include "platform/foundation/Text.h"

namespace tavo {

std::size_t VQFeedbackTextLimit::length(std::string_view text) { return platform::utf16Length(text); }

std::string VQFeedbackTextLimit::prefix(std::string_view text, std::size_t units) {
    return WholeCharacters::prefixWithinUnits(text, static_cast<std::int64_t>(units));
}

bool VQFeedbackTextLimit::fits(std::string_view text, platform::TextRange range, std::string_view replacement,
                               std::size_t limit) {
    const std::size_t textLength = length(text);
    const std::size_t start = std::min(range.location, textLength);
    // The length is measured against what is left after start, so the subtraction below cannot
    // wrap: in 10 units the range {8, 5} removes 2.
    const std::size_t removed = std::min(range.length, textLength - start);
    return textLength - removed + length(replacement) <= limit;
}

std::string VQFeedbackTextLimit::replacedWithin(std::string_view text, platform::TextRange range,
                                                std::string_view replacement, std::size_t limit) {
    const std::size_t textLength = length(text);
    const std::size_t start = std::min(range.location, textLength);
    const std::size_t end = std::min(textLength, start + range.length);
    std::string head = platform::utf16Prefix(text, start);
    const std::string tail = platform::utf16SuffixFrom(text, end);
    const std::size_t headLength = length(head);
    if (headLength >= limit) return prefix(head, limit);
    // The replacement gets only the room the head leaves: with a limit of 150 and a head of 140,
    // at most 10 units of it go in.
    head += prefix(replacement, limit - headLength);
    return prefix(head + tail, limit);
}

}  // namespace tavo
