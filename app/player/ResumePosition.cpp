/*
 * Picks the position a video starts from, out of the start video's one-time play_time or the time
 * and id kept in storage. forReload writes that stored pair and reads it back, and forget removes
 * it.
 */
#include "app/player/ResumePosition.h"

#include "app/player/CyclePlayer.h"
#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/media/QueuePlayer.h"

namespace tavo {

using platform::Value;

namespace {

// Two different objects match by id, and two absent ids do not match.
bool isSameVideo(const std::shared_ptr<Video>& start, const std::shared_ptr<Video>& playing) {
    return start && playing && (start == playing || (start->flvid() && start->flvid() == playing->flvid()));
}

}  // namespace

void ResumePosition::applyStart(const PlayListManager& list, const std::shared_ptr<Video>& playing,
                                CyclePlayer& player) {
    const auto& start = list.startVideo();
    const auto& queuePlayer = player.player();
    if (!start || !start->play_time() || !queuePlayer || !isSameVideo(start, playing)) return;
    const auto& queue = queuePlayer->items();
    // While an ad is current nothing is sought, and play_time is kept for a later call.
    if (queue.empty() || queuePlayer->currentItem() != queue.back()) return;
    player.seekTo(static_cast<double>(platform::integerValueOfText(*start->play_time())));
    // Cleared so that a later call does not seek back again.
    start->setPlay_time(std::nullopt);
}

double ResumePosition::forReload(double position, const std::shared_ptr<Video>& playing) {
    const Value playingId = playing ? valueOfText(playing->flvid()) : Value();
    const Value stored = StorageTools::valueForKey(playback::kCurrentPlaybackTimeKey);
    const bool storedIsOurs =
        !playingId.isNil() && StorageTools::valueForKey(playback::kCurrentPlaybackVideoKey) == playingId;
    // Example: with 42.5 stored for this id, position 0 gives 42.5; position 60 gives 60 and
    // replaces the stored pair.
    if (position == 0 && !stored.isNil() && storedIsOurs) return stored.doubleValue();
    if (position != 0) {
        StorageTools::saveValueWithKey(playback::kCurrentPlaybackTimeKey, Value(position));
        StorageTools::saveValueWithKey(playback::kCurrentPlaybackVideoKey, playingId);
    }
    return position;
}

void ResumePosition::forget() {
    StorageTools::removeValueForKey(playback::kCurrentPlaybackTimeKey);
    StorageTools::removeValueForKey(playback::kCurrentPlaybackVideoKey);
}

}  // namespace tavo
