#pragma once
// A Video4Linux2 camera: NV12 straight from the device when it offers it, else YUYV turned
// into NV12, from memory-mapped buffers on a thread of its own. The device's own range is
// taken as video range (what webcams send); frames carry the host time of their arrival.

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/media/CaptureDevice.h"

namespace platform {

class V4l2Camera final : public CaptureDevice {
public:
    // The /dev/video* nodes that capture video, in name order.
    static std::vector<std::filesystem::path> devicePaths();

    V4l2Camera(std::filesystem::path path, CaptureDevicePosition position, CameraCapabilities capabilities);
    ~V4l2Camera() override { stopCapture(); }

    std::vector<CapturePixelFormat> pixelFormats() const override { return {CapturePixelFormat::VideoRangeNV12}; }
    Result<void> startCapture(int width, int height, CapturePixelFormat format, int frameRate,
                              FrameHandler handler) override;
    void stopCapture() override;

private:
    struct Mapping {
        void* start = nullptr;
        std::size_t length = 0;
    };
    void loop(FrameHandler handler);
    void release();

    std::filesystem::path path_;
    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
    bool yuyv_ = false;
    std::vector<Mapping> buffers_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

}  // namespace platform
