#pragma once
// Multiplies each colour channel by its own gain (1.0 keeps it). Alpha is kept.

#include "platform/gl/Filter.h"

namespace platform {

class ChannelGainFilter : public Filter {
public:
    explicit ChannelGainFilter(std::shared_ptr<ProcessingContext> context);
    void setRed(float gain) { uniforms().setFloat("red", gain); }
    void setGreen(float gain) { uniforms().setFloat("green", gain); }
    void setBlue(float gain) { uniforms().setFloat("blue", gain); }
};

}  // namespace platform
