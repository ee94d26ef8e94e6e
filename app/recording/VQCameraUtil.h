#pragma once
// Two settings of a camera that the camera screen changes: its torch, and the point its
// focus and exposure follow. Each locks the device for configuration and changes only what
// the device supports; a device that cannot be locked keeps its settings.

#include <memory>

#include "platform/media/CaptureDevice.h"

namespace tavo {

class VQCameraUtil {
public:
    static void setTorchMode(platform::TorchMode mode, const std::shared_ptr<platform::CaptureDevice>& device);
    // `point` is in the device's point-of-interest space, 0 to 1 on both axes; turning a touch
    // on the preview into it is the caller's work. Nothing changes while the device is still
    // adjusting its focus or exposure.
    static void focusAtAdjustedPoint(platform::PointOfInterest point,
                                     const std::shared_ptr<platform::CaptureDevice>& device);
};

}  // namespace tavo
