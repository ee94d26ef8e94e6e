#pragma once
// The queue player of a play cycle and the surface that shows it: the position, duration and
// buffer it reports, its seeking and scrubbing, and its one periodic time observer. A player
// lives from a cycle's loading step to its release; the surface outlives it, until `dropView`.
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/media/PlayerItem.h"
#include "platform/media/QueuePlayer.h"

namespace tavo {

class AVPlayerView;

class CyclePlayer {
public:
    const std::shared_ptr<AVPlayerView>& view() const { return view_; }
    const std::shared_ptr<platform::QueuePlayer>& player() const { return player_; }
    // Makes the surface when there is none (the first cycle, or the first after `dropView`).
    void makeView();
    void dropView() { view_.reset(); }
    // A new player over `items`, shown on the surface.
    void start(const std::vector<std::shared_ptr<platform::PlayerItem>>& items);
    // The player leaves the surface with its time observer; it is destroyed on a later turn.
    void release();
    // Whether a player is loaded and has presented no picture yet.
    bool awaitsFirstPicture() const;

    // In seconds: the position (0 when unknown), the current item's duration (not a number
    // until it is ready) and the end of its first buffered range (0 until it is ready).
    double currentTime() const;
    double duration() const;
    double playableDuration() const;
    bool isRunning() const { return player_ && player_->rate() != 0; }
    void seekTo(double seconds);
    void play();
    void pause();
    // A pause and a play, which gets a stalled player going again.
    void nudge();
    // Scrubbing: the rate is kept while the player pauses, and given back after.
    void holdRate();
    void restoreRate();

    // `tick` runs every `interval` seconds of playback; one observer at a time.
    void observeTime(double interval, std::function<void()> tick);
    void stopObservingTime();

private:
    std::shared_ptr<AVPlayerView> view_;
    std::shared_ptr<platform::QueuePlayer> player_;
    platform::QueuePlayer::TimeObserverToken timeObserver_ = 0;
    float restoreAfterScrubbingRate_ = 0;
};

}  // namespace tavo
