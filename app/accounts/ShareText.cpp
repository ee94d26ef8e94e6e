#include "app/accounts/ShareText.h"

#include <pango/pango.h>

#include <vector>

#include "platform/foundation/Text.h"

namespace tavo {

namespace {

constexpr std::string_view kQQSeparator = " \n 马上体验 ";
constexpr std::string_view kDownloadLabel = "下载App：";

std::int64_t lengthOf(std::string_view text) { return static_cast<std::int64_t>(platform::utf16Length(text)); }

// Builds the text with the longest title that keeps it within `limit` once it is over
// `threshold`; `compose` joins a title with the fixed parts.
template <typename Compose>
std::string fitted(std::string_view pretitle, std::int64_t threshold, std::int64_t limit, Compose compose) {
    std::string text = compose(pretitle);
    const std::int64_t over = lengthOf(text) - limit;
    if (lengthOf(text) <= threshold || over <= 0) return text;
    return compose(ShareText::prefixOnWholeCharacters(pretitle, lengthOf(pretitle) - over));
}

}  // namespace

std::string ShareText::prefixOnWholeCharacters(std::string_view text, std::int64_t maxUnits) {
    if (maxUnits <= 0 || text.empty()) return {};
    if (lengthOf(text) <= maxUnits) return std::string(text);
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return platform::utf16Prefix(text, static_cast<std::size_t>(maxUnits));
    // Pango's cursor positions are the grapheme boundaries of Unicode's text segmentation.
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"),
                        attributes.data(), static_cast<int>(attributes.size()));
    std::size_t cut = 0;  // byte offset of the last boundary that fits
    std::int64_t units = 0;
    const char* position = text.data();
    const char* end = text.data() + text.size();
    for (glong index = 0; index <= characters && position <= end; ++index) {
        if (units > maxUnits) break;
        if (attributes[static_cast<std::size_t>(index)].is_cursor_position)
            cut = static_cast<std::size_t>(position - text.data());
        if (position == end) break;
        const gunichar character = g_utf8_get_char(position);
        units += character > 0xFFFF ? 2 : 1;
        position = g_utf8_next_char(position);
    }
    return std::string(text.substr(0, cut));
}

std::string ShareText::qqDescription(std::string_view pretitle, std::string_view link) {
    return fitted(pretitle, kQQLimit, kQQLimit, [&](std::string_view title) {
        return std::string(title) + std::string(kQQSeparator) + std::string(link);
    });
}

std::string ShareText::microblogText(std::string_view pretitle, std::string_view webUrl, std::string_view link) {
    return fitted(pretitle, kMicroblogTitleLimit, kMicroblogLimit, [&](std::string_view title) {
        return std::string(title) + " " + std::string(webUrl) + " " + std::string(kDownloadLabel) + std::string(link);
    });
}

std::string ShareText::moxtelComment(std::string_view pretitle, std::string_view link) {
    return std::string(pretitle) + " " + std::string(kDownloadLabel) + std::string(link);
}

}  // namespace tavo
