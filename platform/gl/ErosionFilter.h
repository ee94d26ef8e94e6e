#pragma once
// Per-channel erosion: each channel (alpha too) takes its minimum over `radius` texels on
// either side, along the rows and then along the columns, so dark details grow by a square
// of 2 × radius + 1 texels. The radius is fixed when the stage is made (it shapes the program).

#include "platform/gl/SeparableFilter.h"

namespace platform {

class ErosionFilter : public SeparableFilter {
public:
    // A radius below 1 is taken as 1.
    ErosionFilter(std::shared_ptr<ProcessingContext> context, int radius);
    int radius() const { return radius_; }

private:
    int radius_;
};

}  // namespace platform
