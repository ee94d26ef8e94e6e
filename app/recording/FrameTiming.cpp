/*
 * Counts frames and sums the timed ones in seconds; the average is worked out from both whenever
 * it is asked for.
 */
#include "app/recording/FrameTiming.h"

#include <string>

#include "app/recording/CaptureTexts.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace tavo {

void FrameTiming::addFrame(double milliseconds) {
    // Ignored frames still count, so the sixth frame is the first one timed.
    if (++numberOfFramesCaptured_ <= kInitialFramesToIgnore) return;
    totalFrameTimeDuringCapture_ += milliseconds / 1000;
    platform::logInfo(capture::kLogArea,
                      platform::replacingAll(capture::kAverageFrameTime, "%f", std::to_string(averageMilliseconds())));
    platform::logInfo(capture::kLogArea,
                      platform::replacingAll(capture::kCurrentFrameTime, "%f", std::to_string(milliseconds)));
}

double FrameTiming::averageMilliseconds() const {
    int timed = numberOfFramesCaptured_ - kInitialFramesToIgnore;
    // With 7 frames counted and 0.05 s in total, 2 are timed and the average is 25 ms.
    return timed > 0 ? totalFrameTimeDuringCapture_ / timed * 1000 : 0;
}

void FrameTiming::reset() {
    numberOfFramesCaptured_ = 0;
    totalFrameTimeDuringCapture_ = 0;
}

}  // namespace tavo
