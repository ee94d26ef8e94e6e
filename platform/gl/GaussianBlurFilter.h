#pragma once
// A Gaussian blur of standard deviation `blurRadiusInPixels`, rows then columns. Taps reach
// as far as a weight of at least 1/256 of the centre's normalised curve (three texels for a
// radius of 1) and the weights are normalised to sum to 1; edges repeat the border texel.
// The radius is fixed when the stage is made (it shapes the program).

#include <vector>

#include "platform/gl/SeparableFilter.h"

namespace platform {

class GaussianBlurFilter : public SeparableFilter {
public:
    // A radius at or below 0 leaves the picture as it is.
    GaussianBlurFilter(std::shared_ptr<ProcessingContext> context, float blurRadiusInPixels);

    // The weights of taps 0, 1, 2 … on either side, summing to 1 over both sides.
    static std::vector<double> weights(float blurRadiusInPixels);
};

}  // namespace platform
