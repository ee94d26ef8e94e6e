#pragma once
// The negative: each colour channel c becomes 1 − c. Alpha is kept.

#include "platform/gl/Filter.h"

namespace platform {

class ColorInvertFilter : public Filter {
public:
    explicit ColorInvertFilter(std::shared_ptr<ProcessingContext> context);
};

}  // namespace platform
