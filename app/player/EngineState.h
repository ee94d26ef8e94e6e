#pragma once
// The engine's state and what its one delegate hears of it. Entering a state announces it;
// a cycle that could not load (no network, no play information, no playable file, or a
// video item that failed, which leaves the state as it was) stays failed until the next one
// starts or a stop, so a delegate set later hears the failure too. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "app/player/VideoPlayerDelegate.h"

namespace tavo {

class EngineState {
public:
    enum Code : std::int32_t { kIdle = 0, kGettingUrl = 1, kLoading = 2, kPlaying = 3, kPaused = 4 };
    enum FailureCode : std::int32_t {
        kFailNoNetwork = 0,
        kFailPlayInfo = 1,
        kFailNoPlayableFile = 2,
        kFailItem = 3,
        kFailLeftAtPrompt = 4,
    };
    using Operation = void (VideoPlayerDelegate::*)();

    std::shared_ptr<VideoPlayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VideoPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::int32_t code() const { return state_; }
    // Without an announcement.
    void set(std::int32_t state) { state_ = state; }
    // Sets `state` and announces it (idle, playing or paused).
    void enter(std::int32_t state);
    void announce(Operation operation) const;
    // Tells the delegate that the cycle failed with `code`.
    void fail(std::int32_t code);
    // Goes idle without an announcement, then tells the failure: the cycle could not load.
    void failIdle(std::int32_t code) {
        state_ = kIdle;
        fail(code);
    }
    void forgetFailure() { loadFailure_.reset(); }
    // Why the cycle could not load, while it stands.
    const std::optional<std::int32_t>& failure() const { return loadFailure_; }
    // For a delegate that was just set: the operation of the current state, the cycle's
    // failure, then the position.
    void tell(double position) const;

private:
    std::weak_ptr<VideoPlayerDelegate> delegate_;  // not owned: the player view on screen
    std::int32_t state_ = kIdle;
    std::optional<std::int32_t> loadFailure_;  // why the last cycle could not load
};

}  // namespace tavo
