// The engine's play information: reading the answer into the playing video, choosing
// between progressive files and the segmented stream, choosing the quality, and changing it.

#include "app/player/PlayInfoAnswer.h"
#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/VQAdManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

std::optional<std::string> VideoPlayer::getDuration(const Value& rfiles) { return PlayInfoAnswer::duration(rfiles); }

void VideoPlayer::readPlayInfo(const Dictionary& answer) {
    const Value& info = answer.get("info");
    auto video = playingVideo();
    if (!PlayInfoAnswer::isUsable(info) || !video) {
        states_.failIdle(kFailNoPlayableFile);
        return;
    }
    files_.setRfilesDic(info["rfiles"]);
    PlayInfoAnswer::readInto(info, *video);
    PlayInfoAnswer::countView(adManager_->type() == VQAdManager::kTypeTopicPlayer, playList().isAlbum());
    adManager_->cancelAllRequest();
    adManager_->requestAdSwitch(video);
}

bool VideoPlayer::setPlayType(bool segmentedAllowed) {
    auto video = playingVideo();
    files_.choosePlayerType(segmentedAllowed && video, video ? video->duration().value_or("") : "");
    parsePlayUrls(files_.rfilesDic());
    auto url = selectPlayURL();
    if (!url || !video) {
        states_.failIdle(kFailNoPlayableFile);
        return false;
    }
    video->setPlayURL(url);
    return true;
}

void VideoPlayer::setQuality(const std::string& tag) {
    if (tag == quality()) return;
    // Only the answer's own tags have an address; anything else would load nothing.
    const auto url = getUrlWithQuality(tag);
    auto video = playingVideo();
    if (!url || !video) return;
    StorageTools::saveValueWithKey(playback::kUserSelectQualityKey, Value(tag));
    files_.setQuality(tag);
    const double position = currentPlaybackTime();
    stop();
    syncCurrentPlaybackTime(position, 0);
    video->setPlayURL(url);
    enterLoadingState();
    seekTo(position);
    ViewCountReport::send(video);
}

}  // namespace tavo
