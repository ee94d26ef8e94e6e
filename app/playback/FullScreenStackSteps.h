#pragma once
// The full-screen player's steps around the application's screen stack: a screen joins
// the stack as it is presented, the player leaves it (and lets go of the engine) on its
// way out, and a screen opened over the player (login, ad page) pauses the video, which
// plays on when the player shows again. Main thread only.

#include <memory>

#include "platform/ui/ViewController.h"

namespace tavo {

class FullScreenStackSteps {
public:
    // Pushes `screen` on the application's stack and presents it over `presenter`.
    static void pushAndPresent(const std::shared_ptr<platform::ViewController>& presenter,
                               const std::shared_ptr<platform::ViewController>& screen, bool animated);
    // The engine leaves whoever shows it: no delegate, its surface off screen.
    static void releaseEngine();
    // Pops `screen` when it tops the stack and dismisses it when it was presented.
    static void leave(platform::ViewController& screen);

    bool wasPlaying() const { return wasPlaying_; }
    bool isAway() const { return away_; }
    // Before a screen opens over the player: a playing video pauses.
    void pauseForOverlay();
    // The player shows again: a video paused for an overlay plays on.
    void resumeAfterOverlay();

private:
    bool wasPlaying_ = false;
    bool away_ = false;
};

}  // namespace tavo
