/*
 * Changes a capture device's torch, or its focus, exposure and white balance, within one lock and
 * unlock of its configuration. Support is asked for each feature separately, so a device with only
 * some of them still gets those.
 */
#include "app/recording/VQCameraUtil.h"

namespace tavo {

using platform::CaptureDevice;

void VQCameraUtil::setTorchMode(platform::TorchMode mode, const std::shared_ptr<CaptureDevice>& device) {
    // The lock is taken last, so none of the early returns leaves it held.
    if (!device || !device->hasTorch() || !device->lockForConfiguration()) return;
    if (device->isTorchModeSupported(mode)) device->setTorchMode(mode);
    device->unlockForConfiguration();
}

void VQCameraUtil::focusAtAdjustedPoint(platform::PointOfInterest point, const std::shared_ptr<CaptureDevice>& device) {
    if (!device || device->isAdjustingFocus() || device->isAdjustingExposure()) return;
    if (!device->lockForConfiguration()) return;
    // Point and mode change together: a device that takes a focus point but not continuous focus
    // keeps both settings.
    if (device->isFocusPointOfInterestSupported() &&
        device->isFocusModeSupported(platform::FocusMode::ContinuousAutoFocus)) {
        device->setFocusPointOfInterest(point);
        device->setFocusMode(platform::FocusMode::ContinuousAutoFocus);
    }
    if (device->isExposurePointOfInterestSupported() &&
        device->isExposureModeSupported(platform::ExposureMode::ContinuousAutoExposure)) {
        device->setExposurePointOfInterest(point);
        device->setExposureMode(platform::ExposureMode::ContinuousAutoExposure);
    }
    if (device->isWhiteBalanceModeSupported(platform::WhiteBalanceMode::ContinuousAutoWhiteBalance))
        device->setWhiteBalanceMode(platform::WhiteBalanceMode::ContinuousAutoWhiteBalance);
    device->unlockForConfiguration();
}

}  // namespace tavo
