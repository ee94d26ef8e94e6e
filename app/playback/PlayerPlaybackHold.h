#pragma once
// The embedded player's hold on playback: a seek or the download's cellular question pauses
// a playing video and remembers that it played, so that it can go on once they are done.
// It also remembers the last state the player showed, playing or paused. Main thread only.

#include <cstdint>
#include <memory>

namespace tavo {

class VideoPlayer;

class PlayerPlaybackHold {
public:
    explicit PlayerPlaybackHold(std::shared_ptr<VideoPlayer> engine) : engine_(std::move(engine)) {}

    // The engine's state the player last showed (playing or paused; 0 before either).
    std::int32_t state() const { return state_; }
    void remember(std::int32_t state) { state_ = state; }
    bool wasPlaying() const;
    // Pauses a playing video and remembers it played; anything else is left alone.
    void hold();
    // Plays again what played when it was held.
    void release();

private:
    std::shared_ptr<VideoPlayer> engine_;
    std::int32_t state_ = 0;
};

}  // namespace tavo
