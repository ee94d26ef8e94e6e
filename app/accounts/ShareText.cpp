/*
 * Composes the share texts and, where a limit applies, shortens only the title. The limited texts
 * pass their layout as a lambda to one shared routine, which measures the joined text, works out
 * the excess and joins again with a shorter title; the Moxtel comment bypasses it.
 */
#include "app/accounts/ShareText.h"

#include "app/accounts/AccountKeys.h"
#include "app/services/WholeCharacters.h"
#include "platform/foundation/Text.h"

namespace tavo {

namespace {

std::int64_t lengthOf(std::string_view text) { return static_cast<std::int64_t>(platform::utf16Length(text)); }

// Builds the text with the longest title that keeps it within `limit` once it is over
// `threshold`; `compose` joins a title with the fixed parts.
template <typename Compose>
std::string fitted(std::string_view pretitle, std::int64_t threshold, std::int64_t limit, Compose compose) {
    std::string text = compose(pretitle);
    const std::int64_t over = lengthOf(text) - limit;
    if (lengthOf(text) <= threshold || over <= 0) return text;
    // With a 120-unit title and 40 fixed units the text is 160, so over is 20 and the title may
    // keep 100. With a 10-unit title and 150 fixed units the allowance is -10, which leaves no
    // title.
    return compose(ShareText::prefixOnWholeCharacters(pretitle, lengthOf(pretitle) - over));
}

}  // namespace

std::string ShareText::prefixOnWholeCharacters(std::string_view text, std::int64_t maxUnits) {
    return WholeCharacters::prefixWithinUnits(text, maxUnits);
}

std::string ShareText::qqDescription(std::string_view pretitle, std::string_view link) {
    return fitted(pretitle, kQQLimit, kQQLimit, [&](std::string_view title) {
        return std::string(title) + std::string(accounts::kQQSeparator) + std::string(link);
    });
}

std::string ShareText::microblogText(std::string_view pretitle, std::string_view webUrl, std::string_view link) {
    // A text of exactly 140 units is above the threshold of 139 but has no excess, so it goes out
    // uncut.
    return fitted(pretitle, kMicroblogTitleLimit, kMicroblogLimit, [&](std::string_view title) {
        return std::string(title) + " " + std::string(webUrl) + " " + std::string(accounts::kDownloadLabel) +
               std::string(link);
    });
}

std::string ShareText::moxtelComment(std::string_view pretitle, std::string_view link) {
    return std::string(pretitle) + " " + std::string(accounts::kDownloadLabel) + std::string(link);
}

}  // namespace tavo
