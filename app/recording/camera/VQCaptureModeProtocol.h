#pragma once
// What follows the camera's capture mode: 0 short square clip, 1 long full-screen clip.

namespace tavo {

class VQCaptureModeProtocol {
public:
    static constexpr int kShortClip = 0;
    static constexpr int kLongClip = 1;

    virtual ~VQCaptureModeProtocol() = default;
    virtual void setCaptureMode(int captureMode) = 0;
};

}  // namespace tavo
