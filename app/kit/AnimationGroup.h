#pragma once
// Several property animations run together under one clock: each child runs from the
// group's begin for its own duration and curve (then holds its end value while the group
// lasts). Children are BasicAnimations; a child without `from` (or `to`) starts from (or
// goes to) the layer's value under the group.

#include <memory>
#include <vector>

#include "platform/ui/Animation.h"

namespace tavo {

class AnimationGroup : public platform::Animation {
    TAVO_OBJECT(AnimationGroup, platform::Animation)
public:
    AnimationGroup() { curve = platform::TimingCurve::linear(); }  // children keep their own curves

    std::vector<std::shared_ptr<platform::BasicAnimation>> animations;

    void apply(platform::LayerState& state, double progress) const override;
};

}  // namespace tavo
