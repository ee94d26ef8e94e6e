#pragma once
// The inline topic player's progress slider: a scrubbing slider in the topic pictures whose
// buffered bar is a 4-point band centred on the thumb. The player seeks on value-changed,
// sent once when a drag ends.

#include "app/playback/ScrubbingSlider.h"

namespace tavo {

class CustomTopicSlider : public ScrubbingSlider {
    TAVO_OBJECT(CustomTopicSlider, ScrubbingSlider)
public:
    CustomTopicSlider() : CustomTopicSlider(platform::Rect{}) {}
    explicit CustomTopicSlider(const platform::Rect& frame);

protected:
    platform::Rect cacheFrame() const override;
};

}  // namespace tavo
