#pragma once
// The full-screen player's buttons that its parts make in code (back on both top bars,
// replay, quality, the two side buttons and the side panel's close), tied to the player's
// actions. The player is held weakly: a button that outlives it calls nothing.
// Main thread only.

#include <memory>

namespace tavo {

class VQFullScreenViewController;

class FullScreenControls {
public:
    // Once the player's outlets are set.
    static void wire(const std::shared_ptr<VQFullScreenViewController>& screen);
};

}  // namespace tavo
