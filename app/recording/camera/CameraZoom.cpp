#include "app/recording/camera/CameraZoom.h"

namespace tavo {

std::optional<double> CameraZoom::pinch(double scale, bool ended) {
    if (scale <= 0) return std::nullopt;
    const double candidate = zoom_ / scale;
    if (candidate >= kMax || candidate < kMin) {
        if (ended) zoom_ = candidate >= kMax ? kMax : kMin;
        return std::nullopt;
    }
    if (ended) zoom_ = candidate;
    return candidate;
}

}  // namespace tavo
