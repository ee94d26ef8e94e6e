#pragma once
// The built-in camera of a machine without one: the moving pattern of SyntheticPattern at
// the asked size and rate (30 a second when the rate is left to the device), stamped with
// host times. The front camera's bands are shifted, so a switch of sides shows.

#include "platform/media/CaptureDevice.h"
#include "platform/media/PacedThread.h"

namespace platform {

class SyntheticCamera final : public CaptureDevice {
public:
    SyntheticCamera(CaptureDevicePosition position, CameraCapabilities capabilities);
    ~SyntheticCamera() override { stopCapture(); }

    Result<void> startCapture(int width, int height, CapturePixelFormat format, int frameRate, FrameHandler handler,
                              LossHandler lost) override;
    void stopCapture() override { thread_.stop(); }

private:
    PacedThread thread_;
};

}  // namespace platform
