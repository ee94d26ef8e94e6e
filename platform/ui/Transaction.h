#pragma once
// Groups layer changes. Inside begin()/commit(), changes of standalone layers animate
// implicitly over animationDuration() (0.25 s when not set), or not at all with
// setDisableActions(true). A completion block runs when the animations added inside the
// transaction have had their time. Transactions nest; settings belong to the innermost.
// Main thread only.

#include <functional>

namespace platform {

class Transaction {
public:
    static void begin();
    static void commit();

    static void setAnimationDuration(double seconds);
    static double animationDuration();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setCompletionBlock(std::function<void()> block);

    // Layers report each animation they add, so the completion waits for the longest.
    static void noteAnimation(double seconds);
};

}  // namespace platform
