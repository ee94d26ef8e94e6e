#include "app/playback/FullScreenBarPresses.h"

#include "app/player/VQFullScreenActionManager.h"
#include "platform/ui/Control.h"

namespace tavo {

void FullScreenBarPresses::keepBarsUp(platform::Control& control) {
    control.addTarget(
        &control,
        [](platform::Control&) {
            auto board = VQFullScreenActionManager::sharedInstance();
            // The overlay's copy of the top bar takes presses while the bars are hidden,
            // which must not count them as shown.
            if (board->isShowing()) board->setIsShowing(true);
        },
        platform::ControlEventTouchDown);
}

}  // namespace tavo
