/*
 * Scales the group's progress to elapsed time and writes an interpolated value for each child
 * whose key path the layer state has a value for.
 */
#include "app/kit/AnimationGroup.h"

#include <algorithm>

#include "platform/ui/Layer.h"

namespace tavo {

void AnimationGroup::apply(platform::LayerState& state, double progress) const {
    const double elapsed = progress * duration;
    for (const auto& child : animations) {
        const auto current = state.value(child->keyPath);
        if (!current) continue;
        // With a group of 5 and a child of 0.5, progress 0.05 gives share 0.5, and from 0.1 on it
        // stays 1.
        const double share = child->duration > 0 ? std::clamp(elapsed / child->duration, 0.0, 1.0) : 1.0;
        state.setValue(child->keyPath, platform::interpolate(child->from.value_or(*current),
                                                             child->to.value_or(*current), child->curve.value(share)));
    }
}

}  // namespace tavo
