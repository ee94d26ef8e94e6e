#pragma once
// The state of a finger on the embedded player's picture: where it went down and last
// moved, the direction it settled on ("none" until it went far enough), the slider's value
// at the previous drag step, and whether a finger is down. Main thread only.

#include <string>

#include "platform/graphics/Geometry.h"

namespace tavo {

struct PlayerTouchState {
    static constexpr const char* kNone = "none";
    static constexpr const char* kHorizontal = "horizontal";
    static constexpr const char* kVertical = "vertical";

    platform::Point begin;
    platform::Point move;
    std::string orientation = kNone;
    float oldSliderValue = 0;
    bool touched = false;

    // Once the finger at `p` is `threshold` points from where it went down it settles, for
    // the rest of the touch: up or down is vertical, and so is sideways while an ad plays
    // (the ad cannot be sought); sideways otherwise is horizontal.
    void settleDirection(platform::Point p, double threshold, bool adPlays);
};

}  // namespace tavo
