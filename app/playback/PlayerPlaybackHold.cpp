/*
 * Pauses and resumes the engine around an interruption, with state_ remembering whether playback
 * should go on.
 */
#include "app/playback/PlayerPlaybackHold.h"

#include "app/player/VideoPlayer.h"

namespace tavo {

bool PlayerPlaybackHold::wasPlaying() const { return state_ == VideoPlayer::kPlaying; }

void PlayerPlaybackHold::hold() {
    // A video already paused keeps its remembered state, so release does not start it.
    if (engine_->state() != VideoPlayer::kPlaying) return;
    engine_->pause();
    state_ = VideoPlayer::kPlaying;
}

void PlayerPlaybackHold::release() {
    if (wasPlaying()) engine_->play();
}

}  // namespace tavo
