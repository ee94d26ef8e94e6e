/*
 * Turns a pinch into the crop's side and stores it only when the pinch ends, so each scale is
 * measured from the same start.
 */
#include "app/recording/camera/CameraZoom.h"

#include <cstdio>

#include "app/recording/camera/RecordingsFolder.h"
#include "platform/foundation/Log.h"

namespace tavo {

std::optional<double> CameraZoom::pinch(double scale, bool ended) {
    if (scale <= 0) return std::nullopt;
    // From 1.0, a scale of 2 gives 0.5. A scale of 4 gives 0.25, under the minimum, so nothing is
    // returned and the end stores 0.3.
    const double candidate = zoom_ / scale;
    if (candidate >= kMax || candidate < kMin) {
        if (ended) zoom_ = candidate >= kMax ? kMax : kMin;
        return std::nullopt;
    }
    if (ended) zoom_ = candidate;
    char line[48];
    std::snprintf(line, sizeof line, ">>>> %lf, ", candidate);
    platform::logInfo(RecordingsFolder::kLogArea, line);
    return candidate;
}

}  // namespace tavo
