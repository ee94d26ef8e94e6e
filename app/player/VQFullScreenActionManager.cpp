/*
 * Builds the single shared flag board and applies its rules for idle time and hiding.
 */
#include "app/player/VQFullScreenActionManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<VQFullScreenActionManager> VQFullScreenActionManager::sharedInstance() {
    return platform::sharedInstance<VQFullScreenActionManager>();
}

void VQFullScreenActionManager::setIsShowing(bool showing) {
    isShowing_ = showing;
    if (showing) time_ = 0;
}

// The share panel and `sliderTouch_` are not asked here, so neither keeps the controls up.
bool VQFullScreenActionManager::allViewCanAutoHidden() const {
    return !isDragPlayTimeSlider_ && !isRigthPanelShow_ && !isDragVolume_ && !isQualityViewShow_;
}

}  // namespace tavo
