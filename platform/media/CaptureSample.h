#pragma once
// What the capture session hands on: camera pictures as bi-planar 4:2:0 (NV12) and
// microphone sound as interleaved 16-bit samples, each with its presentation time in
// seconds on the host's clock (the app's monotonic clock, the same for both, so a writer can
// line them up). Buffers are shared and never written after they are handed over. A sample
// made on a manual clock carries its work token (ClockedWork): the clock goes on once every
// copy of it is gone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/ClockedWork.h"

namespace platform {

// The two pixel formats a camera output may offer: full-range ('420f') or video-range
// ('420v') bi-planar 4:2:0.
enum class CapturePixelFormat : std::uint32_t {
    FullRangeNV12 = 0x34323066,   // '420f'
    VideoRangeNV12 = 0x34323076,  // '420v'
};

// The YCbCr matrix a frame was made with.
enum class CaptureMatrix { ITU_R_601_4, ITU_R_709_2 };

struct CameraFrame {
    int width = 0;
    int height = 0;
    CapturePixelFormat format = CapturePixelFormat::VideoRangeNV12;
    CaptureMatrix matrix = CaptureMatrix::ITU_R_601_4;
    double presentationTime = 0;
    double duration = 0;
    // The luminance plane (width × height) followed by the interleaved chrominance plane
    // (U, V pairs, width × height / 2); both rows are `width` bytes apart.
    std::shared_ptr<const std::vector<std::uint8_t>> planes;
    ClockedWork::Token work;

    bool fullRange() const { return format == CapturePixelFormat::FullRangeNV12; }
    const std::uint8_t* luma() const { return planes->data(); }
    const std::uint8_t* chroma() const { return planes->data() + static_cast<std::size_t>(width) * height; }
    static std::size_t planeBytes(int width, int height) { return static_cast<std::size_t>(width) * height * 3 / 2; }
};

struct AudioSamples {
    int sampleRate = 0;
    int channels = 1;
    double presentationTime = 0;
    std::shared_ptr<const std::vector<std::int16_t>> samples;  // interleaved
    ClockedWork::Token work;

    int frameCount() const { return samples && channels > 0 ? static_cast<int>(samples->size()) / channels : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0; }
};

// Seconds on the app's monotonic clock (Clock), the time base of every capture sample.
double hostTime();

}  // namespace platform
