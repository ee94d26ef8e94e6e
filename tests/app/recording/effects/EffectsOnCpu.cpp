/*
 * Computes in doubles what three camera filters should draw, giving tests a reference picture. The
 * two grade makers fill in settings, which colourGradeOnCpu applies texel by texel, calling
 * vignetteFactor once per texel and ending each colour channel in curveLookup. Edges and colour
 * key work straight from the input picture. Nothing is shared between calls, so order does not
 * matter.
 */
#include "tests/app/recording/effects/EffectsOnCpu.h"

#include <algorithm>
#include <cmath>

namespace tavo::testing {

using platform::gltest::luminance;
using platform::gltest::perTexel;
using platform::gltest::smoothstep;

std::array<std::array<double, 256>, 3> ColourGrade::identityCurve() {
    std::array<std::array<double, 256>, 3> curve{};
    for (auto& channel : curve)
        for (int i = 0; i < 256; ++i) channel[i] = i;
    return curve;
}

// The first three matrix rows are the luma weights 0.299, 0.587, 0.114 times 1.2, 1 and 0.8, so
// the matrix alone gives a warm-tinted grey; intensity mixes about 63% of it in.
ColourGrade fadedFilmGrade() {
    ColourGrade grade;
    grade.red = 1.15;
    grade.green = 1.046;
    grade.blue = 1.0229886;
    grade.brightness = -0.068965495;
    grade.contrast = 0.79693484;
    grade.exposure = 0.6973181;
    grade.saturation = 1.38;
    grade.intensity = 0.63218;
    grade.matrix = {
        {{0.3588, 0.7044, 0.1368, 0}, {0.2990, 0.5870, 0.1140, 0}, {0.2392, 0.4696, 0.0912, 0}, {0, 0, 0, 1}}};
    grade.vignetteEnd = 1.4636;
    return grade;
}

// Zero saturation puts the luma in all three channels; intensity stays 0, so the matrix has no
// effect.
ColourGrade blackAndWhiteGrade() {
    ColourGrade grade;
    grade.contrast = 1.1265;
    grade.saturation = 0;
    return grade;
}

double curveLookup(const std::array<double, 256>& levels, double x) {
    double position = x * 256 - 0.5;
    int below = int(std::floor(position));
    double fraction = position - below;
    auto level = [&](int i) { return levels[std::size_t(std::clamp(i, 0, 255))]; };
    return (level(below) * (1 - fraction) + level(below + 1) * fraction) / 255;
}

double vignetteFactor(double start, double end, double u, double v) {
    // Equal ends, the default, mean no vignette, and would divide by zero below.
    if (start == end) return 1;
    double s = std::clamp((std::hypot(u - 0.5, v - 0.5) - end) / (start - end), 0.0, 1.0);
    return s * s * (3 - 2 * s);
}

// Values may leave 0 to 1 between steps; only the curve lookup clamps them. Alpha feeds the
// matrix's fourth column but is returned unchanged.
CpuImage colourGradeOnCpu(const CpuImage& in, const ColourGrade& grade) {
    return perTexel(in, [&grade](const CpuColor& c, double u, double v) {
        std::array<double, 4> p{c[0] * grade.red + grade.brightness, c[1] * grade.green + grade.brightness,
                                c[2] * grade.blue + grade.brightness, c[3]};
        std::array<double, 3> rgb{};
        double factor = vignetteFactor(grade.vignetteStart, grade.vignetteEnd, u, v);
        for (int k = 0; k < 3; ++k) {
            double m = 0;
            for (int j = 0; j < 4; ++j) m += grade.matrix[k][j] * p[j];
            rgb[k] = (grade.intensity * m + (1 - grade.intensity) * p[k]) * factor;
        }
        double l = rgb[0] * 0.2125 + rgb[1] * 0.7154 + rgb[2] * 0.0721;
        CpuColor out{0, 0, 0, c[3]};
        for (int k = 0; k < 3; ++k) {
            double x = l + grade.saturation * (rgb[k] - l);
            // Contrast pivots on 0.5 before exposure scales by a power of two; swapping them would
            // move the pivot.
            x = ((x - 0.5) * grade.contrast + 0.5) * std::pow(2.0, grade.exposure);
            out[k] = curveLookup(grade.curve[k], x);
        }
        return out;
    });
}

CpuImage colourEdgesOnCpu(const CpuImage& in) {
    CpuImage out(in.size);
    for (int y = 0; y < in.size.height; ++y)
        for (int x = 0; x < in.size.width; ++x) {
            for (int k = 0; k < 3; ++k) {
                auto c = [&](int dx, int dy) { return in.texel(x + dx, y + dy)[k]; };
                double h = -c(-1, -1) - c(0, -1) - c(1, -1) + c(-1, 1) + c(0, 1) + c(1, 1);
                double v = -c(-1, 1) - c(-1, 0) - c(-1, -1) + c(1, 1) + c(1, 0) + c(1, -1);
                // Not clamped: a full black-to-white vertical edge gives v = 3, h = 0.
                out.at(x, y)[k] = std::hypot(h, v);
            }
            out.at(x, y)[3] = 1;
        }
    return out;
}

CpuImage colourKeyOnCpu(const CpuImage& in, double threshold, double smoothing, std::array<double, 3> key) {
    auto chroma = [](double r, double g, double b) {
        double y = 0.2989 * r + 0.5866 * g + 0.1145 * b;
        return std::array<double, 2>{0.7132 * (r - y), 0.5647 * (b - y)};
    };
    auto keyChroma = chroma(key[0], key[1], key[2]);
    return perTexel(in, [&](const CpuColor& c, double, double) {
        auto own = chroma(c[0], c[1], c[2]);
        // Blend is 1 up to the threshold, turning colours near the key grey, and 0 from threshold
        // + smoothing on, leaving them as they were.
        double blend =
            1 - smoothstep(threshold, threshold + smoothing, std::hypot(own[0] - keyChroma[0], own[1] - keyChroma[1]));
        double grey = luminance(c);
        return CpuColor{c[0] + blend * (grey - c[0]), c[1] + blend * (grey - c[1]), c[2] + blend * (grey - c[2]), 1};
    });
}

}  // namespace tavo::testing
