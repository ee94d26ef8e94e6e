#pragma once
// One layer animated by HSFrameAnimator: the frame set it shows, the index of its next
// frame and its mode. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Layer.h"

namespace tavo {

class HSSprite : public platform::Object {
    TAVO_OBJECT(HSSprite, platform::Object)
public:
    enum Mode : std::int32_t { Loop = 0, PlayOnce = 1 };

    std::shared_ptr<platform::Layer> sprite;  // retained
    std::string frameset;
    std::int32_t frame = 0;  // the next frame to show
    std::int32_t animationMode = Loop;
};

}  // namespace tavo
