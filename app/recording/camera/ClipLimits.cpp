/*
 * Answers questions about a clip's length from its seconds alone, mostly in whole seconds with the
 * fraction cut off.
 */
#include "app/recording/camera/ClipLimits.h"

#include <cstdio>

namespace tavo {

// With a maximum of 10.5, 10.0 seconds is enough and 9.9 is not.
bool ClipLimits::reachedMax(double seconds) const { return static_cast<int>(seconds) >= static_cast<int>(maxSeconds_); }

ClipLimits::FullDiskStop ClipLimits::fullDiskStop(double seconds) const {
    return longEnough(seconds) ? FullDiskStop::Finish : FullDiskStop::Cancel;
}

std::string ClipLimits::clockText(double seconds) {
    const int whole = static_cast<int>(seconds);
    char text[16];
    // 75.9 seconds gives "01:15".
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

bool ClipLimits::turnedWholeSecond(double before, double now) {
    // From 9.8 to 10.1 is a turn; from 10.1 to 10.9 is not.
    return static_cast<int>(before) != static_cast<int>(now);
}

}  // namespace tavo
