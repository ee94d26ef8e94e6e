/*
 * Makes the camera's picture buttons and swaps their pictures in place later, so a button can
 * change its look while its frame and added actions stay.
 */
#include "app/recording/camera/CamButton.h"

#include "app/kit/ControlsUtil.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

std::shared_ptr<platform::Button> CamButton::make(const platform::Rect& frame, std::string_view normal,
                                                  std::string_view pressed) {
    // The two nulls leave the button without a target and an action.
    auto button = ControlsUtil::buttonWithFrame(frame, platform::imageNamed(normal), platform::imageNamed(pressed),
                                                nullptr, nullptr);
    button->setExclusiveTouch(true);
    return button;
}

void CamButton::setImages(platform::Button& button, std::string_view normal, std::string_view pressed) {
    button.setImage(platform::imageNamed(normal), platform::ControlStateNormal);
    button.setImage(platform::imageNamed(pressed), platform::ControlStateHighlighted);
}

}  // namespace tavo
