/*
 * Counts and cuts text at the boundaries between visible characters. All three functions rest on
 * one list of byte offsets, each the end of a character, so its size is the count and any entry is
 * a place to cut. Text that is not UTF-8 takes a path of its own, because Pango needs valid input.
 */
#include "app/services/WholeCharacters.h"

#include <pango/pango.h>

#include <vector>

#include "platform/foundation/Text.h"

namespace tavo {

namespace {

bool isUtf8(std::string_view text) { return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr); }

// Byte offsets of the character boundaries of `text` after its start, the end included.
std::vector<std::size_t> ends(std::string_view text) {
    std::vector<std::size_t> result;
    if (text.empty()) return result;
    if (!isUtf8(text)) {
        for (std::size_t i = 1; i <= text.size(); ++i) result.push_back(i);
        return result;
    }
    // Pango's cursor positions are the grapheme boundaries of Unicode's text segmentation.
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    // One more than the characters, since Pango also describes the position after the last one.
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"),
                        attributes.data(), static_cast<int>(attributes.size()));
    const char* position = text.data();
    for (glong index = 1; index <= characters; ++index) {
        position = g_utf8_next_char(position);
        // The end is added in any case, so the last offset equals the text's size.
        if (attributes[static_cast<std::size_t>(index)].is_cursor_position || index == characters)
            result.push_back(static_cast<std::size_t>(position - text.data()));
    }
    return result;
}

}  // namespace

std::size_t WholeCharacters::count(std::string_view text) { return ends(text).size(); }

std::string WholeCharacters::prefix(std::string_view text, std::size_t count) {
    if (count == 0) return {};
    const auto boundaries = ends(text);
    if (count >= boundaries.size()) return std::string(text);
    // For "e" with a two-byte accent and then "x" the offsets are 3 and 4, so a count of 1 keeps
    // three bytes.
    return std::string(text.substr(0, boundaries[count - 1]));
}

std::string WholeCharacters::prefixWithinUnits(std::string_view text, std::int64_t maxUnits) {
    if (maxUnits <= 0 || text.empty()) return {};
    const auto limit = static_cast<std::size_t>(maxUnits);
    if (platform::utf16Length(text) <= limit) return std::string(text);
    if (!isUtf8(text)) return platform::utf16Prefix(text, limit);
    std::size_t cut = 0;
    std::size_t units = 0;
    for (std::size_t end : ends(text)) {
        // Adds up one character at a time. With a limit of 3, "a" and two emoji of 2 units each
        // reach 1, 3 and 5, so the cut falls after the first emoji.
        units += platform::utf16Length(text.substr(cut, end - cut));
        if (units > limit) break;
        cut = end;
    }
    return std::string(text.substr(0, cut));
}

}  // namespace tavo
