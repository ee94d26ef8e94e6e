/*
 * Chooses the cameras and the microphone from the configuration and holds the settings that
 * cameras share. A caller takes the configuration lock, changes settings and releases it; without
 * the lock the setters refuse and return false. Each setter also checks that the device supports
 * the request before storing it. The focus and exposure points have a mutex of their own, which
 * their getters take as well.
 */
#include "platform/media/CaptureDevice.h"

#include <utility>

#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/media/MovieFileCamera.h"
#include "platform/media/SdlMicrophone.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/SyntheticMicrophone.h"
#include "platform/media/V4l2Camera.h"

namespace platform {

CaptureDevice::CaptureDevice(std::string uniqueID, CaptureDevicePosition position, CameraCapabilities capabilities)
    : uniqueID_(std::move(uniqueID)), position_(position), capabilities_(capabilities) {}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::videoDevices() {
    auto& config = Config::shared();
    auto kind = config.text("capture.camera", "auto");
    auto capabilitiesOf = [&](CaptureDevicePosition position) {
        auto torchKey = position == CaptureDevicePosition::Back ? "capture.backTorch" : "capture.frontTorch";
        // Unless configured otherwise, a camera has no torch but does take a focus point.
        return CameraCapabilities{config.integer(torchKey, 0) != 0, config.integer("capture.focusPoint", 1) != 0};
    };
    std::vector<std::shared_ptr<CaptureDevice>> devices;
    if (kind == "auto" || kind == "device") {
        auto paths = V4l2Camera::devicePaths();
        // The first camera is the back one, as on the phone; a second is the front one.
        for (std::size_t i = 0; i < paths.size() && i < 2; ++i) {
            auto position = i == 0 ? CaptureDevicePosition::Back : CaptureDevicePosition::Front;
            devices.push_back(std::make_shared<V4l2Camera>(paths[i], position, capabilitiesOf(position)));
        }
        // "device" means real cameras or none, so its list may be empty; "auto" goes on to
        // synthetic cameras when no real one was found.
        if (kind == "device" || !devices.empty()) return devices;
    }
    // Both positions are filled, so a front and a back camera exist here too; with "movie" they
    // play the same file.
    for (auto position : {CaptureDevicePosition::Back, CaptureDevicePosition::Front}) {
        if (kind == "movie")
            devices.push_back(
                std::make_shared<MovieFileCamera>(config.text("capture.movie"), position, capabilitiesOf(position)));
        else if (kind == "synthetic" || kind == "auto")
            devices.push_back(std::make_shared<SyntheticCamera>(position, capabilitiesOf(position)));
    }
    // Reached with an empty list only for a setting that no branch above knows.
    if (devices.empty()) logWarning("capture", "unknown camera setting \"" + kind + "\": no camera");
    return devices;
}

std::shared_ptr<Microphone> Microphone::defaultDevice() {
    auto& config = Config::shared();
    auto kind = config.text("capture.microphone", "auto");
    if (kind == "none") return nullptr;
    if (kind == "device" || kind == "auto") {
        // Under "auto" a microphone that fails to open is replaced by the synthetic one; under
        // "device" the caller gets null, as with "none". An unknown setting also ends at the
        // synthetic microphone.
        if (auto device = SdlMicrophone::open()) return device;
        if (kind == "device") return nullptr;
    }
    return std::make_shared<SyntheticMicrophone>(static_cast<int>(config.integer("capture.sampleRate", 44100)),
                                                 static_cast<double>(config.integer("capture.toneFrequency", 440)));
}

std::vector<CapturePixelFormat> CaptureDevice::pixelFormats() const {
    return {CapturePixelFormat::FullRangeNV12, CapturePixelFormat::VideoRangeNV12};
}

bool CaptureDevice::lockForConfiguration() {
    bool expected = false;
    // A try-lock: it succeeds only on the change from false to true and does not wait. A second
    // call before the unlock returns false, even from the same caller.
    return locked_.compare_exchange_strong(expected, true);
}

void CaptureDevice::unlockForConfiguration() { locked_ = false; }

// Tells that someone holds the lock, not who: the setters do not check that the caller is the one
// that took it.
bool CaptureDevice::configurable() const { return locked_; }

bool CaptureDevice::setActiveFrameRate(int framesPerSecond) {
    // Zero is accepted as a frame rate; a negative one is refused and leaves the old value in
    // place.
    if (!configurable() || framesPerSecond < 0) return false;
    frameRate_ = framesPerSecond;
    return true;
}

// The mode is ignored, so a camera without a torch refuses every mode, including one that would
// turn it off.
bool CaptureDevice::isTorchModeSupported(TorchMode) const { return capabilities_.torch; }

bool CaptureDevice::setTorchMode(TorchMode mode) {
    if (!configurable() || !isTorchModeSupported(mode)) return false;
    torchMode_ = mode;
    return true;
}

bool CaptureDevice::isFocusModeSupported(FocusMode mode) const {
    // Locked is supported on every camera; the other modes need the focus-point capability.
    return mode == FocusMode::Locked || capabilities_.focusPoint;
}

bool CaptureDevice::isExposureModeSupported(ExposureMode mode) const {
    // Exposure follows the same focusPoint capability, so the one setting "capture.focusPoint"
    // governs both.
    return mode == ExposureMode::Locked || capabilities_.focusPoint;
}

bool CaptureDevice::isWhiteBalanceModeSupported(WhiteBalanceMode) const { return true; }

bool CaptureDevice::setFocusPointOfInterest(PointOfInterest point) {
    if (!configurable() || !isFocusPointOfInterestSupported()) return false;
    // Taken after the checks, since only the point needs it; focusPointOfInterest() copies under
    // the same mutex and so cannot see a half-written point.
    std::lock_guard lock(settingsMutex_);
    focusPoint_ = point;
    return true;
}

bool CaptureDevice::setFocusMode(FocusMode mode) {
    if (!configurable() || !isFocusModeSupported(mode)) return false;
    focusMode_ = mode;
    return true;
}

bool CaptureDevice::setExposurePointOfInterest(PointOfInterest point) {
    if (!configurable() || !isExposurePointOfInterestSupported()) return false;
    std::lock_guard lock(settingsMutex_);
    exposurePoint_ = point;
    return true;
}

bool CaptureDevice::setExposureMode(ExposureMode mode) {
    if (!configurable() || !isExposureModeSupported(mode)) return false;
    exposureMode_ = mode;
    return true;
}

bool CaptureDevice::setWhiteBalanceMode(WhiteBalanceMode mode) {
    if (!configurable() || !isWhiteBalanceModeSupported(mode)) return false;
    whiteBalanceMode_ = mode;
    return true;
}

PointOfInterest CaptureDevice::focusPointOfInterest() const {
    std::lock_guard lock(settingsMutex_);
    return focusPoint_;
}

PointOfInterest CaptureDevice::exposurePointOfInterest() const {
    std::lock_guard lock(settingsMutex_);
    return exposurePoint_;
}

void CaptureDevice::setAdjusting(bool focus, bool exposure) {
    // Two separate stores: a reader on another thread may see the new focus state with the old
    // exposure state.
    adjustingFocus_ = focus;
    adjustingExposure_ = exposure;
}

}  // namespace platform
