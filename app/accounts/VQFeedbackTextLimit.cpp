#include "app/accounts/VQFeedbackTextLimit.h"

#include <pango/pango.h>

#include <memory>
#include <vector>

#include "platform/foundation/Text.h"

namespace tavo {

namespace {

// Byte offsets of the character boundaries of `text` after its start, the end included.
// Text that is not UTF-8 counts one character per byte, so nothing is ever split oddly.
std::vector<std::size_t> boundaries(std::string_view text) {
    std::vector<std::size_t> ends;
    if (text.empty()) return ends;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        for (std::size_t i = 1; i <= text.size(); ++i) ends.push_back(i);
        return ends;
    }
    // Pango's cursor positions are the grapheme boundaries of Unicode's text segmentation.
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"),
                        attributes.data(), static_cast<int>(attributes.size()));
    const char* position = text.data();
    for (glong index = 1; index <= characters; ++index) {
        position = g_utf8_next_char(position);
        if (attributes[static_cast<std::size_t>(index)].is_cursor_position || index == characters)
            ends.push_back(static_cast<std::size_t>(position - text.data()));
    }
    return ends;
}

}  // namespace

std::size_t VQFeedbackTextLimit::characterCount(std::string_view text) { return boundaries(text).size(); }

std::string VQFeedbackTextLimit::prefix(std::string_view text, std::size_t count) {
    if (count == 0) return {};
    const auto ends = boundaries(text);
    if (count >= ends.size()) return std::string(text);
    return std::string(text.substr(0, ends[count - 1]));
}

std::string VQFeedbackTextLimit::replacedWithin(std::string_view text, platform::TextRange range,
                                                std::string_view replacement, std::size_t limit) {
    const std::size_t length = platform::utf16Length(text);
    const std::size_t start = std::min(range.location, length);
    const std::size_t end = std::min(length, start + range.length);
    std::string head = platform::utf16Prefix(text, start);
    const std::string tail = platform::utf16SuffixFrom(text, end);
    const std::size_t headCount = characterCount(head);
    if (headCount >= limit) return prefix(head, limit);
    head += prefix(replacement, limit - headCount);
    return prefix(head + tail, limit);
}

}  // namespace tavo
