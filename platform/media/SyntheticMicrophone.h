#pragma once
// The built-in microphone of a machine without one: a steady tone in mono buffers of 1,024
// samples, stamped with host times.

#include "platform/media/CaptureDevice.h"
#include "platform/media/PacedThread.h"

namespace platform {

class SyntheticMicrophone final : public Microphone {
public:
    static constexpr int kBufferFrames = 1024;

    SyntheticMicrophone(int sampleRate, double frequency) : sampleRate_(sampleRate), frequency_(frequency) {}
    ~SyntheticMicrophone() override { stopCapture(); }

    int sampleRate() const override { return sampleRate_; }
    Result<void> startCapture(BufferHandler handler) override;
    void stopCapture() override { thread_.stop(); }

private:
    int sampleRate_;
    double frequency_;
    PacedThread thread_;
};

}  // namespace platform
