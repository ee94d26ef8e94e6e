/*
 * Moves the fields of a play-information answer into the Video it belongs to, and sends the
 * analytics events for the view.
 */
#include "app/player/PlayInfoAnswer.h"

#include "app/player/PlaybackKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/services/Analytics.h"

namespace tavo {

using platform::Value;

std::optional<std::string> PlayInfoAnswer::duration(const Value& rfiles) {
    if (!rfiles.isArray()) return std::nullopt;
    for (const Value& entry : rfiles.array()) {
        if (auto total = stringWithObject(entry["totaltime"])) return total;
    }
    return std::nullopt;
}

void PlayInfoAnswer::readInto(const Value& info, Video& video) {
    MaybeText total = duration(info["rfiles"]);
    if (!total) total = stringWithObject(info["duration"]);
    // This and the four fields below are overwritten even when the answer lacks them, so no value
    // of an earlier answer survives. The two images are filled only where missing, both from
    // "img".
    video.setDuration(total);
    video.setTextid(stringWithObject(info["textid"]));
    video.setUser_id(stringWithObject(info["user_id"]));
    video.setM_download(stringWithObject(info["m_download"]));
    video.setCid(stringWithObject(info["cid"]));
    if (!video.img()) video.setImg(stringWithObject(info["img"]));
    if (!video.mimg()) video.setMimg(stringWithObject(info["img"]));
}

void PlayInfoAnswer::countView(bool topicPlayer, bool album) {
    auto analytics = platform::Analytics::sharedInstance();
    // The two tests are independent, so one answer can send both events.
    if (topicPlayer)
        analytics->event(playback::kTopicsVideoVVEvent, StorageTools::valueForKey(playback::kTopicIdKey).stringValue());
    if (album) analytics->event(playback::kAlbumVVEvent, "");
}

}  // namespace tavo
