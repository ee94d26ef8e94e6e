/*
 * Delivers a generated tone in fixed-size mono buffers from a paced thread.
 */
#include "platform/media/SyntheticMicrophone.h"

#include "platform/media/SyntheticPattern.h"

namespace platform {

Result<void> SyntheticMicrophone::startCapture(BufferHandler handler) {
    if (sampleRate_ <= 0) return Error{"capture", 1, "the synthetic microphone needs a sample rate"};
    // Carries the running sample number from buffer to buffer, so the sine continues without a
    // jump at the joins.
    auto first = std::make_shared<std::int64_t>(0);
    // At 44,100 Hz a buffer of 1,024 samples lasts about 23.2 ms.
    double interval = static_cast<double>(kBufferFrames) / sampleRate_;
    thread_.start(interval, [this, first, handler = std::move(handler)](double due) {
        AudioSamples buffer;
        buffer.sampleRate = sampleRate_;
        buffer.channels = 1;
        buffer.presentationTime = due;
        buffer.samples = std::make_shared<const std::vector<std::int16_t>>(
            SyntheticPattern::tone(sampleRate_, frequency_, *first, kBufferFrames));
        *first += kBufferFrames;
        buffer.work = ClockedWork::begin();
        handler(std::move(buffer));
    });
    return {};
}

}  // namespace platform
