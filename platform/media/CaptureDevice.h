#pragma once
// A camera or a microphone, as the capture session sees it. Which devices exist comes from
// the setting "capture.camera" ("auto": the V4L2 cameras when the machine has any, else the
// synthetic pair; "synthetic"; "movie": the file "capture.movie" played on both sides;
// "device": the V4L2 cameras only, so a machine without one has no camera, as a phone
// without one would) and "capture.microphone" ("auto", "synthetic", "device": SDL's
// recording device, "none").
//
// A camera also answers for its torch and its focus and exposure point, the way the phone
// did: change them only between lockForConfiguration and unlockForConfiguration, and only
// what the device supports ("capture.backTorch", "capture.frontTorch", "capture.focusPoint").

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/media/CaptureSample.h"

namespace platform {

enum class CaptureDevicePosition { Unspecified = 0, Back = 1, Front = 2 };
enum class TorchMode { Off = 0, On = 1, Auto = 2 };
enum class FocusMode { Locked = 0, AutoFocus = 1, ContinuousAutoFocus = 2 };
enum class ExposureMode { Locked = 0, AutoExpose = 1, ContinuousAutoExposure = 2 };
enum class WhiteBalanceMode { Locked = 0, AutoWhiteBalance = 1, ContinuousAutoWhiteBalance = 2 };

struct PointOfInterest {
    double x = 0.5;
    double y = 0.5;
    bool operator==(const PointOfInterest&) const = default;
};

struct CameraCapabilities {
    bool torch = false;
    bool focusPoint = false;  // focus and exposure point, and the continuous modes
};

class CaptureDevice {
public:
    using FrameHandler = std::function<void(CameraFrame)>;
    // The device stopped for good while it captured (unplugged, broken): called once, on the
    // device's own thread, after its last frame.
    using LossHandler = std::function<void(Error)>;

    CaptureDevice(std::string uniqueID, CaptureDevicePosition position, CameraCapabilities capabilities);
    virtual ~CaptureDevice() = default;
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    // The cameras and the default microphone the settings give on this machine.
    static std::vector<std::shared_ptr<CaptureDevice>> videoDevices();

    const std::string& uniqueID() const { return uniqueID_; }
    CaptureDevicePosition position() const { return position_; }

    // Starts delivering frames of about this size at the frame rate (0: the device's own),
    // in the given format, from the device's own thread; `lost` hears of a device that stops
    // for good on its own.
    virtual Result<void> startCapture(int width, int height, CapturePixelFormat format, int frameRate,
                                      FrameHandler handler, LossHandler lost) = 0;
    virtual void stopCapture() = 0;
    virtual std::vector<CapturePixelFormat> pixelFormats() const;

    // Configuration: only one holder at a time; false when someone else holds it.
    bool lockForConfiguration();
    void unlockForConfiguration();

    // Frames a second asked of the device, 0 for its own rate; the session applies a change
    // at its next commit.
    int activeFrameRate() const { return frameRate_; }
    bool setActiveFrameRate(int framesPerSecond);  // false without the lock or below 0

    bool hasTorch() const { return capabilities_.torch; }
    bool isTorchModeSupported(TorchMode mode) const;
    TorchMode torchMode() const { return torchMode_; }
    bool setTorchMode(TorchMode mode);  // false without the lock or without support

    bool isFocusPointOfInterestSupported() const { return capabilities_.focusPoint; }
    bool isExposurePointOfInterestSupported() const { return capabilities_.focusPoint; }
    bool isFocusModeSupported(FocusMode mode) const;
    bool isExposureModeSupported(ExposureMode mode) const;
    bool isWhiteBalanceModeSupported(WhiteBalanceMode mode) const;
    bool setFocusPointOfInterest(PointOfInterest point);
    bool setFocusMode(FocusMode mode);
    bool setExposurePointOfInterest(PointOfInterest point);
    bool setExposureMode(ExposureMode mode);
    bool setWhiteBalanceMode(WhiteBalanceMode mode);
    PointOfInterest focusPointOfInterest() const;
    PointOfInterest exposurePointOfInterest() const;
    FocusMode focusMode() const { return focusMode_; }
    ExposureMode exposureMode() const { return exposureMode_; }
    WhiteBalanceMode whiteBalanceMode() const { return whiteBalanceMode_; }

    // A camera settles for a moment after its focus or exposure point moved; tests and the
    // driver may hold it in that state.
    bool isAdjustingFocus() const { return adjustingFocus_; }
    bool isAdjustingExposure() const { return adjustingExposure_; }
    void setAdjusting(bool focus, bool exposure);

private:
    bool configurable() const;

    std::string uniqueID_;
    CaptureDevicePosition position_;
    CameraCapabilities capabilities_;
    std::atomic<bool> locked_{false};
    mutable std::mutex settingsMutex_;  // points: set by the main thread, read by anyone
    std::atomic<int> frameRate_{0};
    std::atomic<TorchMode> torchMode_{TorchMode::Off};
    std::atomic<FocusMode> focusMode_{FocusMode::ContinuousAutoFocus};
    std::atomic<ExposureMode> exposureMode_{ExposureMode::ContinuousAutoExposure};
    std::atomic<WhiteBalanceMode> whiteBalanceMode_{WhiteBalanceMode::ContinuousAutoWhiteBalance};
    PointOfInterest focusPoint_;
    PointOfInterest exposurePoint_;
    std::atomic<bool> adjustingFocus_{false};
    std::atomic<bool> adjustingExposure_{false};
};

// A microphone: interleaved 16-bit buffers from its own thread.
class Microphone {
public:
    using BufferHandler = std::function<void(AudioSamples)>;
    virtual ~Microphone() = default;

    // The microphone the settings give, or none ("none", or no recording device).
    static std::shared_ptr<Microphone> defaultDevice();

    virtual int sampleRate() const = 0;
    virtual Result<void> startCapture(BufferHandler handler) = 0;
    virtual void stopCapture() = 0;
};

}  // namespace platform
