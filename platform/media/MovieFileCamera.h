#pragma once
// A movie file played as a camera: its pictures, scaled to the asked size and turned into
// NV12 in the asked range, one per frame interval on real time, from the start again at
// the end. The file is the setting "capture.movie"; one that cannot be opened or has no
// pictures makes the capture fail to start.

#include <filesystem>
#include <memory>

#include "platform/media/CaptureDevice.h"
#include "platform/media/PacedThread.h"

namespace platform {

class MovieFileCamera final : public CaptureDevice {
public:
    MovieFileCamera(std::filesystem::path movie, CaptureDevicePosition position, CameraCapabilities capabilities);
    ~MovieFileCamera() override;

    Result<void> startCapture(int width, int height, CapturePixelFormat format, int frameRate, FrameHandler handler,
                              LossHandler lost) override;
    void stopCapture() override;

private:
    struct Reader;

    std::filesystem::path movie_;
    PacedThread thread_;
    std::shared_ptr<Reader> reader_;
};

}  // namespace platform
