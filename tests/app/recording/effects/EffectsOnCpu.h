#pragma once
// The maths of the camera's own filters on the CPU, beside the stock effects' (CpuEffects.h):
// the colour grade with its tone-curve lookup as GL filters a 256-texel texture, the
// per-channel Prewitt edges of an opaque copy, and the colour key.

#include <array>

#include "tests/platform/gl/CpuEffects.h"

namespace tavo::testing {

using CpuColor = platform::gltest::Color;
using platform::gltest::CpuImage;

struct ColourGrade {
    double red = 1, green = 1, blue = 1, brightness = 0, saturation = 1, intensity = 0;
    std::array<std::array<double, 4>, 4> matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    double vignetteStart = 0, vignetteEnd = 0, contrast = 1, exposure = 0;
    // The curve texture's levels per channel; the identity unless set.
    std::array<std::array<double, 256>, 3> curve = identityCurve();

    static std::array<std::array<double, 256>, 3> identityCurve();
};

// The grades of the catalogue's filter types 5 (faded film) and 4 (black and white).
ColourGrade fadedFilmGrade();
ColourGrade blackAndWhiteGrade();

// Linear filtering of a 256 × 1 texture at `x`, clamped at both ends (levels 0 to 255).
double curveLookup(const std::array<double, 256>& levels, double x);
double vignetteFactor(double start, double end, double u, double v);
CpuImage colourGradeOnCpu(const CpuImage& in, const ColourGrade& grade);
CpuImage colourEdgesOnCpu(const CpuImage& in);
CpuImage colourKeyOnCpu(const CpuImage& in, double threshold, double smoothing, std::array<double, 3> key);

}  // namespace tavo::testing
