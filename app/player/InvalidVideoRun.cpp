#include "app/player/InvalidVideoRun.h"

#include "app/player/PlayListManager.h"
#include "app/services/Video.h"

namespace tavo {

namespace {

std::string idOf(const Video& video) { return video.flvid().value_or(""); }

}  // namespace

bool InvalidVideoRun::skip(const PlayListManager& list) {
    if (auto playing = list.playingVideo()) skipped_.insert(idOf(*playing));
    auto next = list.nextPlayItem();
    return next && !skipped_.contains(idOf(*next));
}

}  // namespace tavo
