#pragma once
// The values layer animations move between, and their interpolation. Transforms are
// interpolated by their parts (translation, rotation, scale), so a half turn turns
// instead of collapsing through a zero scale.

#include <variant>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace platform {

using AnimatableValue = std::variant<double, Point, Rect, AffineTransform, Color>;

// t from 0 (from) to 1 (to); values of different kinds jump at the end.
AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, double t);

}  // namespace platform
