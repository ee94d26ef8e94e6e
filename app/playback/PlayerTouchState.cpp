/*
 * Fixes a touch's direction once; the vertical test comes last, so a diagonal move past both
 * thresholds is vertical.
 */
#include "app/playback/PlayerTouchState.h"

#include <cmath>

namespace tavo {

void PlayerTouchState::settleDirection(platform::Point p, double threshold, bool adPlays) {
    if (orientation != kNone) return;
    if (std::abs(p.x - begin.x) >= threshold) orientation = adPlays ? kVertical : kHorizontal;
    if (std::abs(p.y - begin.y) >= threshold) orientation = kVertical;
}

}  // namespace tavo
