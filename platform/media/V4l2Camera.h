#pragma once
// A Video4Linux2 camera: NV12 straight from the device when it offers it, else YUYV turned
// into NV12, from memory-mapped buffers on a thread of its own. The device's own range is
// taken as video range (what webcams send); frames carry the host time of their arrival. A
// device that is unplugged or fails ends the loop, which reports it as lost.

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/media/CaptureDevice.h"

namespace platform {

class V4l2Camera final : public CaptureDevice {
public:
    // What the capture loop does after waiting for a frame (poll) and after taking one
    // (VIDIOC_DQBUF): take the frame, wait again, or stop, the device being gone or broken
    // (an error or hang-up from poll, ENODEV and the like from the dequeue), so that a dead
    // device never keeps the loop spinning.
    enum class Next { Frame, Wait, Lost };
    static Next afterPoll(int polled, short events, int error);
    static Next afterDequeue(int error);

    // The /dev/video* nodes that capture video, in name order.
    static std::vector<std::filesystem::path> devicePaths();

    V4l2Camera(std::filesystem::path path, CaptureDevicePosition position, CameraCapabilities capabilities);
    ~V4l2Camera() override { stopCapture(); }

    std::vector<CapturePixelFormat> pixelFormats() const override { return {CapturePixelFormat::VideoRangeNV12}; }
    Result<void> startCapture(int width, int height, CapturePixelFormat format, int frameRate, FrameHandler handler,
                              LossHandler lost) override;
    void stopCapture() override;

private:
    struct Mapping {
        void* start = nullptr;
        std::size_t length = 0;
    };
    void loop(FrameHandler handler, LossHandler lost);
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
