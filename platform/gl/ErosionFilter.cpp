/*
 * Supplies the minimum-taking pieces of a tap shader to SeparableFilter, which generates the
 * program around them.
 */
#include "platform/gl/ErosionFilter.h"

#include <algorithm>

namespace platform {

namespace {

std::string erosionShader(int radius) {
    return SeparableFilter::tapShader(
        "vec4 least = center;", radius,
        [](const std::string& sample, int) { return "least = min(least, " + sample + ");"; }, "least");
}

}  // namespace

// The shader and the stored value are clamped alike, so radius() reports what the program uses.
ErosionFilter::ErosionFilter(std::shared_ptr<ProcessingContext> context, int radius)
    : SeparableFilter(std::move(context), erosionShader(std::max(1, radius))), radius_(std::max(1, radius)) {}

}  // namespace platform
