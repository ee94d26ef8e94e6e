/*
 * Computes one side of a normalised Gaussian and writes the weights as literals into the shader
 * given to SeparableFilter.
 */
#include "platform/gl/GaussianBlurFilter.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace platform {

namespace {

constexpr double kSmallestWeight = 1.0 / 256.0;

std::string weightText(double weight) {
    char text[32];
    // Fixed notation keeps the fraction, so a weight of 1 is written as a float literal and not an
    // integer.
    std::snprintf(text, sizeof text, "%.9f", weight);
    return text;
}

std::string blurShader(const std::vector<double>& weights) {
    // The centre has weights[0], so four weights make 3 steps, and `step` indexes the rest.
    return SeparableFilter::tapShader(
        "vec4 sum = center * " + weightText(weights[0]) + ";", int(weights.size()) - 1,
        [&](const std::string& sample, int step) {
            return "sum += " + sample + " * " + weightText(weights[step]) + ";";
        },
        "sum");
}

}  // namespace

std::vector<double> GaussianBlurFilter::weights(float blurRadiusInPixels) {
    double sigma = blurRadiusInPixels;
    // Written as a negation so that NaN also ends here, with a single weight of 1.
    if (!(sigma > 0)) return {1.0};
    // For a radius of 1 the peak is about 0.399 and the square root below about 3.04, so the reach
    // is 3.
    double peak = 1.0 / std::sqrt(2.0 * std::numbers::pi * sigma * sigma);
    // Beyond this reach every weight is below the smallest one worth a texture read.
    int reach = peak > kSmallestWeight
                    ? int(std::floor(std::sqrt(-2.0 * sigma * sigma * std::log(kSmallestWeight / peak))))
                    : 0;
    std::vector<double> taps;
    double total = 0;
    for (int step = 0; step <= reach; ++step) {
        double weight = peak * std::exp(-double(step) * step / (2.0 * sigma * sigma));
        taps.push_back(weight);
        // Steps off the centre count twice, once for each side.
        total += step == 0 ? weight : 2.0 * weight;
    }
    for (auto& weight : taps) weight /= total;
    return taps;
}

GaussianBlurFilter::GaussianBlurFilter(std::shared_ptr<ProcessingContext> context, float blurRadiusInPixels)
    : SeparableFilter(std::move(context), blurShader(weights(blurRadiusInPixels))) {}

}  // namespace platform
