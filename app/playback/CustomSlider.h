#pragma once
// The embedded player's progress slider: a scrubbing slider whose buffered bar is a 4-point
// band centred on the thumb. Its owner seeks on value-changed (sent when a drag ends) and
// follows the drag through touch-drag-inside.

#include "app/playback/ScrubbingSlider.h"

namespace tavo {

class CustomSlider : public ScrubbingSlider {
    TAVO_OBJECT(CustomSlider, ScrubbingSlider)
public:
    explicit CustomSlider(const platform::Rect& frame);

protected:
    platform::Rect cacheFrame() const override;
};

}  // namespace tavo
