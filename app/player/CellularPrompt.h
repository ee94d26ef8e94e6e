#pragma once
// The question asked before a video plays over a cellular connection: whether it is due
// (the user has not chosen to go on yet; the topic player never asks) and the alert itself,
// with the full-screen player's flag up while it is open. What each answer does to the
// cycle is the engine's. Main thread only.

#include <functional>

namespace tavo {

class CellularPrompt {
public:
    // Whether a player of the ad manager's type `adType` asks before it plays.
    static bool isDue(int adType);
    // Shows the alert. Going on remembers the choice and then calls `goOn`; leaving calls
    // `leave`. The flag comes down after the choice is remembered and after `leave`.
    static void show(std::function<void()> goOn, std::function<void()> leave);
};

}  // namespace tavo
