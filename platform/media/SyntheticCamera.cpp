/*
 * Delivers generated NV12 frames from a paced thread. startCapture() settles the size, rate and
 * side once, and the thread's callback builds one picture per turn and hands it to the handler.
 * The frame number alone moves the pattern on.
 */
#include "platform/media/SyntheticCamera.h"

#include "platform/foundation/Config.h"
#include "platform/media/SyntheticPattern.h"

namespace platform {

SyntheticCamera::SyntheticCamera(CaptureDevicePosition position, CameraCapabilities capabilities)
    : CaptureDevice(position == CaptureDevicePosition::Front ? "synthetic-front" : "synthetic-back", position,
                    capabilities) {}

// A pattern never breaks down: nothing is ever lost.
Result<void> SyntheticCamera::startCapture(int width, int height, CapturePixelFormat format, int frameRate,
                                           FrameHandler handler, LossHandler) {
    // NV12 holds one chroma pair for each two by two block of pixels, so odd sizes do not fit.
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return Error{"capture", 1, "the synthetic camera makes even sizes only"};
    int rate = frameRate > 0 ? frameRate : static_cast<int>(Config::shared().integer("capture.frameRate", 30));
    int variant = position() == CaptureDevicePosition::Front ? 1 : 0;
    // Held by pointer so the callback, whose own captures are const, can count up; each start
    // begins again at frame 0.
    auto index = std::make_shared<std::int64_t>(0);
    thread_.start(1.0 / rate, [=, handler = std::move(handler)](double due) {
        CameraFrame frame;
        frame.width = width;
        frame.height = height;
        frame.format = format;
        frame.matrix = CaptureMatrix::ITU_R_601_4;
        frame.presentationTime = due;
        frame.duration = 1.0 / rate;
        frame.planes = std::make_shared<const std::vector<std::uint8_t>>(
            SyntheticPattern::frame(width, height, (*index)++, format == CapturePixelFormat::FullRangeNV12, variant));
        frame.work = ClockedWork::begin();
        handler(std::move(frame));
    });
    return {};
}

}  // namespace platform
