#pragma once
// The full-screen player's turn to landscape: its root view, W × 320 in its own
// coordinates, is centred on the portrait screen and turned a quarter the way the device
// was last held in landscape. Main thread only.

#include "platform/ui/View.h"

namespace tavo {

class FullScreenTurn {
public:
    static constexpr double kAnimation = 0.3;
    static constexpr double kQuarter = 1.5707964;  // a quarter turn, as the stored float gives it

    // Animated, or at once (a preview never turns back by rotation).
    static void apply(platform::View& root, bool animated);
};

}  // namespace tavo
