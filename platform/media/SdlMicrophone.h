#pragma once
// The machine's recording device through SDL: mono 16-bit buffers at the device's rate,
// stamped with the host time at which SDL handed them over.

#include <memory>

#include "platform/media/CaptureDevice.h"

namespace platform {

class SdlMicrophone final : public Microphone {
public:
    // None when SDL has no recording device (or its audio cannot start).
    static std::shared_ptr<SdlMicrophone> open();
    explicit SdlMicrophone(int sampleRate) : sampleRate_(sampleRate) {}
    ~SdlMicrophone() override { stopCapture(); }

    int sampleRate() const override { return sampleRate_; }
    Result<void> startCapture(BufferHandler handler) override;
    void stopCapture() override;

private:
    static void callback(void* self, std::uint8_t* stream, int length);

    int sampleRate_;
    std::uint32_t device_ = 0;
    BufferHandler handler_;
};

}  // namespace platform
