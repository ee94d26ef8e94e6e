#include "app/player/EngineState.h"

namespace tavo {

namespace {

EngineState::Operation announcementOf(std::int32_t state) {
    switch (state) {
        case EngineState::kIdle: return &VideoPlayerDelegate::onPlayerEnterIdleState;
        case EngineState::kGettingUrl: return &VideoPlayerDelegate::onPlayerEnterGettingUrlState;
        case EngineState::kLoading: return &VideoPlayerDelegate::onPlayerEnterLoadingState;
        case EngineState::kPlaying: return &VideoPlayerDelegate::onPlayerEnterPlayState;
        case EngineState::kPaused: return &VideoPlayerDelegate::onPlayerEnterPauseState;
        default: return nullptr;
    }
}

}  // namespace

void EngineState::enter(std::int32_t state) {
    state_ = state;
    announce(announcementOf(state));
}

void EngineState::announce(Operation operation) const {
    if (auto listener = delegate_.lock(); listener && operation) (listener.get()->*operation)();
}

void EngineState::fail(std::int32_t code) {
    // A view that moves on from a video without a file plays the next, which forgets it. A
    // failed item leaves the state as it was, with no player: a view set later (the page
    // shown once its push is over, the full-screen player) would otherwise only hear a
    // state and wait on it.
    const bool couldNotLoad = code == kFailNoNetwork || code == kFailPlayInfo || code == kFailNoPlayableFile;
    if ((state_ == kIdle && couldNotLoad) || code == kFailItem) loadFailure_ = code;
    if (auto listener = delegate_.lock()) listener->onPlayFailed(code);
}

void EngineState::tell(double position) const {
    auto listener = delegate_.lock();
    if (!listener) return;
    if (auto operation = announcementOf(state_)) (listener.get()->*operation)();
    if (loadFailure_ && (state_ == kIdle || *loadFailure_ == kFailItem)) listener->onPlayFailed(*loadFailure_);
    listener->onPlaybackTimeChange(position);
}

}  // namespace tavo
