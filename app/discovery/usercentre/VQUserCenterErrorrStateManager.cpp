/*
 * Turns a user-video answer into the kept list of videos and reports whether at least one of them
 * failed transcoding or was deleted.
 */
#include "app/discovery/usercentre/VQUserCenterErrorrStateManager.h"

#include <algorithm>

namespace tavo {

bool VQUserCenterErrorrStateManager::hasErrorState(const platform::Value& data) {
    // An answer that yields no list empties the kept videos, so the result is then false.
    videoList_ = Video::videosWithDictionary(data).value_or(std::vector<std::shared_ptr<Video>>{});
    return std::any_of(videoList_.begin(), videoList_.end(), [](const std::shared_ptr<Video>& video) {
        return video->video_status() == kTranscodingFailed || video->video_status() == kDeleted;
    });
}

}  // namespace tavo
