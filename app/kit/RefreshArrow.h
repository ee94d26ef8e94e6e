#pragma once
// The arrow turns of the pulled-list views: a half turn over 0.18 s when a release would
// load, back again over the same time, and an instant reset when loading ends.

#include "platform/ui/Layer.h"

namespace tavo::RefreshArrow {

inline constexpr double kFlipDuration = 0.18;

// Turns to `angle` (π: pointing the other way) over kFlipDuration.
void turn(platform::Layer& arrow, double angle);
// Shows or hides the arrow at once, pointing its own way.
void reset(platform::Layer& arrow, bool hidden);

}  // namespace tavo::RefreshArrow
