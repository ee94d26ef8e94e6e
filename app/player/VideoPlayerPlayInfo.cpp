// The engine's play information: reading the answer into the playing video, choosing
// between progressive files and the segmented stream, choosing the quality, and changing it.

#include <algorithm>
#include <cctype>

#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/VQAdManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/SwitchManager.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/services/Analytics.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

constexpr int kTagCount = 4;
// Far past any id of the site; a longer one is no id but a peer's junk.
constexpr std::size_t kLongestRequestableId = 64;

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whole seconds of a millisecond text.
std::int64_t wholeSeconds(const std::string& milliseconds) { return platform::integerValueOfText(milliseconds) / 1000; }

// Reviewed videos ("video_status" 21 and 22) play only with their owner's token.
bool inReview(const Video& video) { return video.video_status() == 21 || video.video_status() == 22; }

}  // namespace

const std::vector<std::string>& VideoPlayer::progressiveTags() {
    static const std::vector<std::string> tags{"wvga", "vga", "qvga", "qqvga"};
    return tags;
}

const std::vector<std::string>& VideoPlayer::segmentedTags() {
    static const std::vector<std::string> tags{"m_wvga", "m_vga", "m_qvga", "m_qqvga"};
    return tags;
}

std::string VideoPlayer::playInfoUrl(const Video& video) {
    // The id is one path segment whatever the peer put in it.
    std::string url =
        ServiceHosts::playInfo() + "/mobile/" + Tools::urlEncode(video.flvid().value_or("")) + "/?src=3gapi";
    if (inReview(video)) url += "&token=" + Tools::urlEncode(StorageTools::valueForKey(keys::kUserHex).stringValue());
    return url;
}

bool VideoPlayer::isRequestableId(const std::string& flvid) {
    if (flvid.empty() || flvid.size() > kLongestRequestableId || flvid.front() == '-') return false;
    return std::all_of(flvid.begin(), flvid.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::optional<std::string> VideoPlayer::getDuration(const Value& rfiles) {
    if (!rfiles.isArray()) return std::nullopt;
    for (const Value& entry : rfiles.array()) {
        if (auto total = stringWithObject(entry["totaltime"])) return total;
    }
    return std::nullopt;
}

void VideoPlayer::readPlayInfo(const Dictionary& answer) {
    const Value& info = answer.get("info");
    auto video = playingVideo();
    if (!info.isDictionary() || !info["rfiles"].isArray() || !video) {
        states_.failIdle(kFailNoPlayableFile);
        return;
    }
    const Value& rfiles = info["rfiles"];
    MaybeText duration = getDuration(rfiles);
    if (!duration) duration = stringWithObject(info["duration"]);
    rfilesDic_ = rfiles;
    video->setDuration(duration);
    video->setTextid(stringWithObject(info["textid"]));
    video->setUser_id(stringWithObject(info["user_id"]));
    video->setM_download(stringWithObject(info["m_download"]));
    video->setCid(stringWithObject(info["cid"]));
    if (!video->img()) video->setImg(stringWithObject(info["img"]));
    if (!video->mimg()) video->setMimg(stringWithObject(info["img"]));

    auto analytics = platform::Analytics::sharedInstance();
    if (adManager_->type() == VQAdManager::kTypeTopicPlayer) {
        analytics->event(playback::kTopicsVideoVVEvent, StorageTools::valueForKey(playback::kTopicIdKey).stringValue());
    }
    if (playList().isAlbum()) analytics->event(playback::kAlbumVVEvent, "");

    adManager_->cancelAllRequest();
    adManager_->requestAdSwitch(video);
}

bool VideoPlayer::setPlayType(bool segmentedAllowed) {
    auto video = playingVideo();
    const bool longEnough =
        video && wholeSeconds(video->duration().value_or("")) > wholeSeconds(SwitchManager::getSwitchDuration());
    playerType_ = segmentedAllowed && SwitchManager::checkSwitchM3u8() && longEnough ? kSegmented : kProgressive;
    parsePlayUrls(rfilesDic_);
    auto url = selectPlayURL();
    if (!url || !video) {
        states_.failIdle(kFailNoPlayableFile);
        return false;
    }
    video->setPlayURL(url);
    return true;
}

void VideoPlayer::parsePlayUrls(const Value& rfiles) {
    const auto& tags = playerType_ == kSegmented ? segmentedTags() : progressiveTags();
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

std::optional<std::string> VideoPlayer::praseSelectQuality() const {
    std::optional<std::string> preferred = SwitchManager::getVideoQuality();
    if (!preferred) preferred = stringWithObject(StorageTools::valueForKey(playback::kUserSelectQualityKey));
    if (!preferred) return std::nullopt;
    if (playerType_ == kSegmented) return contains(segmentedTags(), *preferred) ? *preferred : "m_" + *preferred;
    if (contains(progressiveTags(), *preferred)) return preferred;
    const auto underscore = preferred->find('_');
    if (underscore == std::string::npos) return std::nullopt;
    return preferred->substr(underscore + 1);
}

std::vector<std::string> VideoPlayer::sortQuality(const std::string& preferred) const {
    const auto& tags = playerType_ == kSegmented ? segmentedTags() : progressiveTags();
    const auto found = std::find(tags.begin(), tags.end(), preferred);
    const int position = found == tags.end() ? kTagCount : static_cast<int>(found - tags.begin());
    std::vector<std::string> candidates;
    for (int i = position; i < kTagCount; ++i) candidates.push_back(tags[static_cast<std::size_t>(i)]);
    // Higher qualities, nearest first; the best one is never a fallback.
    for (int i = position - 1; i >= 1; --i) candidates.push_back(tags[static_cast<std::size_t>(i)]);
    return candidates;
}

std::optional<std::string> VideoPlayer::selectPlayURL() {
    const auto& tags = playerType_ == kSegmented ? segmentedTags() : progressiveTags();
    const auto preferred = praseSelectQuality();
    std::optional<std::string> chosen;
    if (!preferred) {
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
    if (!chosen) return std::nullopt;
    quality_ = *chosen;
    return getUrlWithQuality(*chosen);
}

std::optional<std::string> VideoPlayer::getUrlWithQuality(const std::string& tag) const {
    return stringWithObject(rfiles_.get(tag)["url"]);
}

void VideoPlayer::setQuality(const std::string& tag) {
    if (tag == quality_) return;
    // Only the answer's own tags have an address; anything else would load nothing.
    const auto url = getUrlWithQuality(tag);
    auto video = playingVideo();
    if (!url || !video) return;
    StorageTools::saveValueWithKey(playback::kUserSelectQualityKey, Value(tag));
    quality_ = tag;
    const double position = currentPlaybackTime();
    stop();
    syncCurrentPlaybackTime(position, 0);
    video->setPlayURL(url);
    enterLoadingState();
    seekTo(position);
    ViewCountReport::send(video);
}

}  // namespace tavo
