#pragma once
// Stretches each colour channel away from mid-grey: c becomes (c − 0.5) × contrast + 0.5.
// Alpha is kept.

#include "platform/gl/Filter.h"

namespace platform {

class ContrastFilter : public Filter {
public:
    explicit ContrastFilter(std::shared_ptr<ProcessingContext> context, float contrast = 1.0f);
    void setContrast(float contrast) { uniforms().setFloat("contrast", contrast); }
};

}  // namespace platform
