/*
 * Decides whether playback may move past an unplayable video, using the ids skipped so far.
 */
#include "app/player/InvalidVideoRun.h"

#include "app/player/PlayListManager.h"
#include "app/services/Video.h"

namespace tavo {

namespace {

std::string idOf(const Video& video) { return video.flvid().value_or(""); }

}  // namespace

bool InvalidVideoRun::skip(const PlayListManager& list) {
    // Noted before the next one is looked up, so a list offering the same video again stops at
    // once.
    if (auto playing = list.playingVideo()) skipped_.insert(idOf(*playing));
    if (stopped_) return false;
    auto next = list.nextPlayItem();
    stopped_ = !next || skipped_.contains(idOf(*next));
    return !stopped_;
}

}  // namespace tavo
