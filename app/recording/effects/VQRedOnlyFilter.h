#pragma once
// A colour key that turns grey what lies near a key colour in chroma and keeps the rest:
// each pixel moves to its grey (Rec. 709 weights) by 1 − smoothstep(threshold, threshold +
// smoothing, distance between its (Cr, Cb) and the key's); the output is opaque. No chain of
// the camera uses it.

#include <array>
#include <atomic>
#include <mutex>

#include "platform/gl/Filter.h"

namespace tavo {

class VQRedOnlyFilter : public platform::Filter {
public:
    static constexpr float kDefaultThresholdSensitivity = 0.484674f;
    static constexpr float kDefaultSmoothing = 0.1f;
    static constexpr std::array<float, 3> kDefaultColorToReplace{0.3f, 1.0f, 1.0f};

    explicit VQRedOnlyFilter(std::shared_ptr<platform::ProcessingContext> context);

    float thresholdSensitivity() const { return thresholdSensitivity_; }
    void setThresholdSensitivity(float threshold);
    float smoothing() const { return smoothing_; }
    void setSmoothing(float smoothing);
    std::array<float, 3> colorToReplace() const;
    void setColorToReplaceRed(float red, float green, float blue);

private:
    std::atomic<float> thresholdSensitivity_{0};
    std::atomic<float> smoothing_{0};
    mutable std::mutex mutex_;  // the key colour is set from any thread
    std::array<float, 3> colorToReplace_{};
};

}  // namespace tavo
