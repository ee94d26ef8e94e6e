#pragma once
// How the player view on screen hears the engine. Every operation is optional: the empty
// defaults stand for "not implemented", so the engine can call them all.

#include <cstdint>

namespace tavo {

class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    // Idle on the way to the cellular prompt, and from queryState in state 0.
    virtual void onPlayerEnterIdleState() {}
    virtual void onPlayerEnterGettingUrlState() {}
    virtual void onPlayerEnterLoadingState() {}
    virtual void onPlayerEnterPlayState() {}
    virtual void onPlayerEnterPauseState() {}
    // The main item ended, or a caller declared its end.
    virtual void onPlayerReachEnd() {}
    virtual void onPlaybackTimeChange(double seconds) {}
    // The end of the buffered range, with every position tick.
    virtual void onPlayCacheDurationChange(double seconds) {}
    // 0 no network, 1 no play information, 2 nothing playable, 3 an item failed, 4 the
    // user left at the cellular prompt.
    virtual void onPlayFailed(std::int32_t code) {}
    virtual void onFailGetPlayUrl(std::int32_t code) {}  // never sent
    virtual void onNetworkDisable() {}                   // never sent
    // The last ad of the cycle ended.
    virtual void onAdPlayerReachEnd() {}
};

}  // namespace tavo
