#pragma once
// The long clip's zoom: the side of the centred square of the frame that the crop keeps,
// 1.0 for the whole frame. A pinch scales it from where it stood when the pinch began;
// beyond the limits the crop stays at its last region and the zoom settles on the limit
// when the pinch ends.

#include <optional>

namespace tavo {

class CameraZoom {
public:
    static constexpr double kMin = 0.3;
    static constexpr double kMax = 1.0;

    double zoom() const { return zoom_; }
    // A new camera shows its whole frame.
    void reset() { zoom_ = kMax; }
    // The pinch's `scale` so far (spreading the fingers zooms in); the zoom the crop is to
    // show now, or nothing when the pinch is beyond the limits.
    std::optional<double> pinch(double scale, bool ended);

private:
    double zoom_ = kMax;
};

}  // namespace tavo
