/*
 * Picks the file to play from a play-information answer. choosePlayerType settles which tag set
 * applies, parsePlayUrls keeps the entries of that set, and selectPlayURL matches the preferred
 * quality against them, remembers the chosen tag and returns its address. The order matters:
 * entries are keyed by the tags of the type in force when they were parsed, so after a change of
 * type none is found until the list is parsed again.
 */
#include "app/player/PlayFiles.h"

#include <algorithm>
#include <cmath>

#include "app/player/PlaybackKeys.h"
#include "app/services/RecordValue.h"
#include "app/services/StorageTools.h"
#include "app/services/SwitchManager.h"
#include "app/services/Video.h"
#include "platform/media/PlayerItem.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

// sortQuality indexes both tag lists up to this count, so each must keep exactly this many
// entries.
constexpr int kTagCount = 4;

// Whole seconds of a millisecond text.
std::int64_t wholeSeconds(const std::string& milliseconds) { return platform::integerValueOfText(milliseconds) / 1000; }

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

const std::vector<std::string>& PlayFiles::progressiveTags() {
    static const std::vector<std::string> tags{"wvga", "vga", "qvga", "qqvga"};
    return tags;
}

const std::vector<std::string>& PlayFiles::segmentedTags() {
    static const std::vector<std::string> tags{"m_wvga", "m_vga", "m_qvga", "m_qqvga"};
    return tags;
}

void PlayFiles::choosePlayerType(bool segmentedAllowed, const std::string& duration) {
    // Both sides are cut to whole seconds and must differ: against a switch duration of 60000, a
    // video of 60900 gives 60 > 60 and stays progressive.
    const bool longEnough = wholeSeconds(duration) > wholeSeconds(SwitchManager::getSwitchDuration());
    playerType_ = segmentedAllowed && SwitchManager::checkSwitchM3u8() && longEnough ? kSegmented : kProgressive;
}

void PlayFiles::parsePlayUrls(const Value& rfiles) {
    const auto& tags = typeTags();
    // Cleared before the check, so an answer without a list leaves no files of the previous one
    // behind.
    rfiles_ = Dictionary{};
    qualities_.clear();
    if (!rfiles.isArray()) return;
    for (const Value& entry : rfiles.array()) {
        if (!entry.isDictionary()) continue;
        const std::string type = entry["type"].stringValue();
        if (contains(tags, type)) rfiles_.set(type, entry);
    }
    for (const auto& [tag, entry] : rfiles_) qualities_.push_back(tag);
}

// The stored preference may be in either form: "vga" becomes "m_vga" for segmented streams, and
// "m_vga" becomes "vga" for progressive files. The result need not be a known tag; sortQuality
// copes with that.
std::optional<std::string> PlayFiles::praseSelectQuality() const {
    std::optional<std::string> preferred = SwitchManager::getVideoQuality();
    if (!preferred) preferred = stringWithObject(StorageTools::valueForKey(playback::kUserSelectQualityKey));
    if (!preferred) return std::nullopt;
    if (playerType_ == kSegmented) return contains(segmentedTags(), *preferred) ? *preferred : "m_" + *preferred;
    if (contains(progressiveTags(), *preferred)) return preferred;
    const auto underscore = preferred->find('_');
    if (underscore == std::string::npos) return std::nullopt;
    return preferred->substr(underscore + 1);
}

std::vector<std::string> PlayFiles::sortQuality(const std::string& preferred) const {
    const auto& tags = typeTags();
    const auto found = std::find(tags.begin(), tags.end(), preferred);
    // An unknown tag counts as lying below the lowest, so the first loop adds nothing and the
    // second climbs from the lowest tag. A preferred "qvga" is at 2 and gives qvga, qqvga, vga.
    const int position = found == tags.end() ? kTagCount : static_cast<int>(found - tags.begin());
    std::vector<std::string> candidates;
    for (int i = position; i < kTagCount; ++i) candidates.push_back(tags[static_cast<std::size_t>(i)]);
    // Higher qualities, nearest first; the best one is never a fallback.
    for (int i = position - 1; i >= 1; --i) candidates.push_back(tags[static_cast<std::size_t>(i)]);
    return candidates;
}

std::optional<std::string> PlayFiles::selectPlayURL() {
    const auto& tags = typeTags();
    const auto preferred = praseSelectQuality();
    std::optional<std::string> chosen;
    if (!preferred) {
        // Without a preference the best tag on offer plays, since the tags run best first.
        for (const auto& tag : tags)
            if (rfiles_.find(tag)) {
                chosen = tag;
                break;
            }
    } else if (rfiles_.find(*preferred)) {
        chosen = preferred;
    } else {
        for (const auto& tag : sortQuality(*preferred))
            if (rfiles_.find(tag)) {
                chosen = tag;
                break;
            }
    }
    // With nothing chosen, the previous quality_ stays as it was.
    if (!chosen) return std::nullopt;
    quality_ = *chosen;
    return getUrlWithQuality(*chosen);
}

std::optional<std::string> PlayFiles::getUrlWithQuality(const std::string& tag) const {
    return stringWithObject(rfiles_.get(tag)["url"]);
}

const std::vector<std::string>& PlayFiles::typeTags() const {
    return playerType_ == kSegmented ? segmentedTags() : progressiveTags();
}

void PlayFiles::takeDuration(const platform::PlayerItem& item, const std::shared_ptr<Video>& video) {
    const double seconds = item.duration().seconds();
    // Converting NaN or infinity to an integer is undefined, so a duration that is not finite
    // leaves the video's own. An item of 2.5 seconds gives "2500".
    if (video && std::isfinite(seconds)) video->setDuration(std::to_string(static_cast<std::int64_t>(seconds * 1000)));
}

}  // namespace tavo
