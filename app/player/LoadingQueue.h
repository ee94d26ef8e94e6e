#pragma once
// What a loading step of a play cycle plays: a new queue of items (the ads in order, the
// main video last) on a new player, the one before dropped with its time observer. A
// player kept after a natural end would hand nothing new to the surface, so every step
// starts over. The cycle's view-count report waits for the new player's first picture.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/player/AdModule.h"
#include "app/player/CyclePlayer.h"
#include "app/player/PlayerItemQueue.h"
#include "app/player/ViewCountReport.h"

namespace tavo {

class Video;

class LoadingQueue {
public:
    struct Watchers {
        PlayerItemQueue::StatusHandler onStatus;        // each item's status changes
        std::function<void()> onAdEnd;                  // an ad item ended
        std::function<void()> onMainEnd;                // the main item ended
        std::function<std::shared_ptr<Video>()> video;  // the one whose report the first picture sends
    };

    // Works on the cycle's `player` and `report`, which outlive it.
    LoadingQueue(CyclePlayer& player, ViewCountReport& report) : player_(player), report_(report) {}

    const std::vector<std::shared_ptr<platform::PlayerItem>>& items() const { return queue_.items(); }
    // The items of `ads` in order, then `video`'s own address (none without a video).
    void load(const AdModule::List& ads, const std::shared_ptr<Video>& video, const Watchers& watchers);
    // The player goes, and the report's wait for its first picture with it; nothing without one.
    void releasePlayer();
    void drop() { queue_.drop(); }

private:
    CyclePlayer& player_;
    ViewCountReport& report_;
    PlayerItemQueue queue_;
};

}  // namespace tavo
