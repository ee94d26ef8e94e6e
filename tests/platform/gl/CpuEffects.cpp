/*
 * Recomputes image effects in double precision to give reference pixels for GPU output. Most
 * effects are a small formula handed to one of three drivers: perTexel for colour changes and
 * distortions, separable for two-pass filters, and onGreyNeighbours for edge detection. Values may
 * leave [0, 1] along the way and are clamped only when quantised or bytes is called. A caller
 * comparing final pixels therefore still has to convert the result, since the drivers round only
 * their intermediates.
 */
#include "tests/platform/gl/CpuEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GaussianBlurFilter.h"

namespace platform::gltest {

CpuImage::CpuImage(const Picture& picture) : CpuImage(picture.size) {
    // The picture must hold four bytes per texel of its size. Byte 51 becomes 0.2 and byte 255
    // becomes 1.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c) pixels[i][c] = picture.rgba[i * 4 + c] / 255.0;
}

// With a width of 4, x = -1 reads column 0 and x = 4 reads column 3. The image must not be empty,
// because the clamp needs an upper bound of at least 0.
const Color& CpuImage::texel(int x, int y) const {
    x = std::clamp(x, 0, size.width - 1);
    y = std::clamp(y, 0, size.height - 1);
    return pixels[static_cast<std::size_t>(y) * size.width + x];
}

Color CpuImage::bilinear(double u, double v) const {
    // Texel i has its centre at (i + 0.5) / width, hence the half-texel shift. With a width of 4,
    // u = 0.375 gives x = 1 and reads texel 1 alone, while u = 0.5 gives x = 1.5 and mixes texels
    // 1 and 2 equally.
    double x = u * size.width - 0.5, y = v * size.height - 0.5;
    // Floor, not truncation, matters at the near edge: u = 0 gives x = -0.5, so x0 = -1 and fx =
    // 0.5, and both taps clamp to texel 0. Truncating would make fx negative and extrapolate.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    Color result{};
    for (int c = 0; c < 4; ++c) {
        double top = texel(x0, y0)[c] * (1 - fx) + texel(x0 + 1, y0)[c] * fx;
        double bottom = texel(x0, y0 + 1)[c] * (1 - fx) + texel(x0 + 1, y0 + 1)[c] * fx;
        result[c] = top * (1 - fy) + bottom * fy;
    }
    return result;
}

CpuImage CpuImage::quantised() const {
    CpuImage copy = *this;
    // A channel of 0.5 scales to 127.5, rounds to 128 and comes back as about 0.502; 1.3 is
    // clamped to 1 first.
    for (auto& pixel : copy.pixels)
        for (auto& channel : pixel) channel = std::round(std::clamp(channel, 0.0, 1.0) * 255.0) / 255.0;
    return copy;
}

std::vector<std::uint8_t> CpuImage::bytes() const {
    std::vector<std::uint8_t> out;
    for (const auto& pixel : pixels)
        for (double channel : pixel) out.push_back(std::uint8_t(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0)));
    return out;
}

Picture testPicture(GLSize size) {
    Picture picture{size, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // Dividing by size - 1 makes the ramps reach both borders, so both sides must be at
            // least 2. Red then spans 20 to 235 and green 30 to 230, while blue stays within 28 to
            // 228, so nothing saturates.
            double u = double(x) / (size.width - 1), v = double(y) / (size.height - 1);
            picture.rgba.push_back(std::uint8_t(std::lround(20 + 215 * u)));
            picture.rgba.push_back(std::uint8_t(std::lround(30 + 200 * v)));
            picture.rgba.push_back(std::uint8_t(std::lround(128 + 100 * std::sin(x * 0.7) * std::cos(y * 0.5))));
            picture.rgba.push_back(255);
        }
    return picture;
}

// The weights add up to 1, so a grey colour keeps its value.
double luminance(const Color& c) { return c[0] * 0.2125 + c[1] * 0.7154 + c[2] * 0.0721; }

// The edges must differ, as their distance is the divisor. Halfway between them t is 0.5 and so is
// the result; a quarter of the way gives 0.15625.
double smoothstep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

CpuImage perTexel(const CpuImage& in, const std::function<Color(const Color&, double, double)>& op) {
    CpuImage out(in.size);
    for (int y = 0; y < in.size.height; ++y)
        for (int x = 0; x < in.size.width; ++x)
            out.at(x, y) = op(in.texel(x, y), (x + 0.5) / in.size.width, (y + 0.5) / in.size.height);
    return out;
}

// Each pass hands op 2 * reach + 1 taps ordered from -reach to reach, so the centre is
// taps[reach]. The second pass reads the rounded output of the first, and its own result stays
// unrounded.
CpuImage separable(const CpuImage& in, int reach, const std::function<Color(const std::vector<Color>&)>& op) {
    auto pass = [&](const CpuImage& source, int dx, int dy) {
        CpuImage out(source.size);
        for (int y = 0; y < source.size.height; ++y)
            for (int x = 0; x < source.size.width; ++x) {
                std::vector<Color> taps;
                for (int k = -reach; k <= reach; ++k) taps.push_back(source.texel(x + k * dx, y + k * dy));
                out.at(x, y) = op(taps);
            }
        return out;
    };
    return pass(pass(in, 1, 0).quantised(), 0, 1);
}

CpuImage onGreyNeighbours(const CpuImage& in, const std::function<Color(const std::function<double(int, int)>&)>& op) {
    CpuImage grey = perTexel(in, [](const Color& c, double, double) {
                        double l = luminance(c);
                        return Color{l, l, l, c[3]};
                    }).quantised();
    CpuImage out(in.size);
    // All three colour channels of the grey image are equal, so reading channel 0 is enough.
    for (int y = 0; y < in.size.height; ++y)
        for (int x = 0; x < in.size.width; ++x)
            out.at(x, y) = op([&](int dx, int dy) { return grey.texel(x + dx, y + dy)[0]; });
    return out;
}

CpuImage contrastOnCpu(const CpuImage& in, double contrast) {
    // Contrast pivots on 0.5: with a factor of 2, 0.7 becomes 0.9 and 0.9 becomes 1.3, which stays
    // out of range until it is converted to 8 bits.
    return perTexel(in, [contrast](const Color& c, double, double) {
        return Color{(c[0] - 0.5) * contrast + 0.5, (c[1] - 0.5) * contrast + 0.5, (c[2] - 0.5) * contrast + 0.5, c[3]};
    });
}

CpuImage channelGainOnCpu(const CpuImage& in, double red, double green, double blue) {
    return perTexel(in, [=](const Color& c, double, double) {
        return Color{c[0] * red, c[1] * green, c[2] * blue, c[3]};
    });
}

CpuImage invertOnCpu(const CpuImage& in) {
    return perTexel(in, [](const Color& c, double, double) { return Color{1 - c[0], 1 - c[1], 1 - c[2], c[3]}; });
}

CpuImage falseColorOnCpu(const CpuImage& in, std::array<double, 3> first, std::array<double, 3> second) {
    return perTexel(in, [=](const Color& c, double, double) {
        double l = luminance(c);
        return Color{first[0] + (second[0] - first[0]) * l, first[1] + (second[1] - first[1]) * l,
                     first[2] + (second[2] - first[2]) * l, c[3]};
    });
}

CpuImage vignetteOnCpu(const CpuImage& in, double start, double end) {
    return perTexel(in, [=](const Color& c, double u, double v) {
        // Distance is taken in texture coordinates, so on a picture that is not square the dark
        // rim is an ellipse.
        double keep = 1 - smoothstep(start, end, std::hypot(u - 0.5, v - 0.5));
        return Color{c[0] * keep, c[1] * keep, c[2] * keep, c[3]};
    });
}

CpuImage swirlOnCpu(const CpuImage& in, double angle) {
    return perTexel(in, [&in, angle](const Color&, double u, double v) {
        double d = std::hypot(u - 0.5, v - 0.5);
        if (d >= 0.5) return in.bilinear(u, v);
        // The turn is 8 * angle at the centre and fades with the square of the falloff: at d =
        // 0.25 it is 2 * angle, and it reaches 0 at d = 0.5, where the untouched area begins
        // without a seam.
        double falloff = (0.5 - d) / 0.5, theta = falloff * falloff * angle * 8;
        double s = std::sin(theta), c = std::cos(theta), ox = u - 0.5, oy = v - 0.5;
        return in.bilinear(0.5 + ox * c - oy * s, 0.5 + ox * s + oy * c);
    });
}

CpuImage pinchOnCpu(const CpuImage& in, double scale) {
    double aspect = double(in.size.height) / in.size.width;
    return perTexel(in, [&in, aspect, scale](const Color&, double u, double v) {
        // The second argument reduces to (v - 0.5) * aspect, so distance is measured in units of
        // the picture width and the affected area is round in pixels.
        double d = std::hypot(u - 0.5, v * aspect + 0.5 - 0.5 * aspect - 0.5);
        if (d >= 1.0) return in.bilinear(u, v);
        // The factor is 1 + scale at the centre and exactly 1 at d = 0.5. With scale 0.5 and d =
        // 0.25 it is 1.25, so the sample comes from further out and the content shrinks inwards.
        double factor = 1 + (0.5 - d) / 0.5 * scale;
        return in.bilinear(0.5 + (u - 0.5) * factor, 0.5 + (v - 0.5) * factor);
    });
}

CpuImage sketchOnCpu(const CpuImage& in, double edgeStrength) {
    return onGreyNeighbours(in, [edgeStrength](const auto& g) {
        // Sobel gradients: h is the row below minus the row above, v the right column minus the
        // left. Flat areas give 0 and come out white; a full black to white step between the side
        // columns gives v = 4, so m is 1 - 4 * edgeStrength.
        double h = -g(-1, -1) - 2 * g(0, -1) - g(1, -1) + g(-1, 1) + 2 * g(0, 1) + g(1, 1);
        double v = -g(-1, 1) - 2 * g(-1, 0) - g(-1, -1) + g(1, 1) + 2 * g(1, 0) + g(1, -1);
        double m = 1 - std::hypot(h, v) * edgeStrength;
        return Color{m, m, m, 1};
    });
}

CpuImage erosionOnCpu(const CpuImage& in, int radius) {
    // The minimum is taken per channel, alpha included, so a result may combine channels of
    // different texels. Rows then columns cover a square of side 2 * radius + 1.
    return separable(in, radius, [](const std::vector<Color>& taps) {
        Color least = taps[0];
        for (const auto& tap : taps)
            for (int c = 0; c < 4; ++c) least[c] = std::min(least[c], tap[c]);
        return least;
    });
}

CpuImage gaussianOnCpu(const CpuImage& in, float radius) {
    // The weights come from the filter itself, so this checks how they are applied, not their
    // values. The list starts at the centre and holds one side; with reach 2, taps 0 and 4 share
    // weights[2].
    auto weights = GaussianBlurFilter::weights(radius);
    int reach = int(weights.size()) - 1;
    return separable(in, reach, [&](const std::vector<Color>& taps) {
        Color sum{};
        for (int k = -reach; k <= reach; ++k)
            for (int c = 0; c < 4; ++c) sum[c] += taps[k + reach][c] * weights[std::abs(k)];
        return sum;
    });
}

CpuImage tiltShiftOnCpu(const CpuImage& in, float radius, double top, double bottom, double fallOff) {
    CpuImage blurred = gaussianOnCpu(in, radius).quantised();
    CpuImage out(in.size);
    for (int y = 0; y < in.size.height; ++y)
        for (int x = 0; x < in.size.width; ++x) {
            double v = (y + 0.5) / in.size.height;
            // The amount is 1 above top - fallOff, 0 between top and bottom, and 1 below bottom +
            // fallOff, given top <= bottom and a positive fallOff. With top 0.4, bottom 0.6 and
            // fallOff 0.2, v = 0.3 gives an even mix.
            double amount = 1 - smoothstep(top - fallOff, top, v) + smoothstep(bottom, bottom + fallOff, v);
            for (int c = 0; c < 4; ++c)
                out.at(x, y)[c] = in.texel(x, y)[c] * (1 - amount) + blurred.texel(x, y)[c] * amount;
        }
    return out;
}

CpuImage overlayBlendOnCpu(const CpuImage& destination, const CpuImage& source) {
    CpuImage out(destination.size);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const auto& d = destination.pixels[i];
        const auto& s = source.pixels[i];
        for (int c = 0; c < 3; ++c) {
            // This part covers where only one layer is present and vanishes when both are opaque.
            // Then s = 0.5 over d = 0.25 gives 0.25, and over d = 0.75 gives 0.75. Both images
            // must have the same size, as they share one index.
            double outside = s[c] * (1 - d[3]) + d[c] * (1 - s[3]);
            out.pixels[i][c] = 2 * d[c] <= d[3] ? 2 * s[c] * d[c] + outside
                                                : s[3] * d[3] - 2 * (d[3] - d[c]) * (s[3] - s[c]) + outside;
        }
        out.pixels[i][3] = 1;
    }
    return out;
}

CpuImage sourceOverOnCpu(const CpuImage& under, const CpuImage& over, double threshold) {
    CpuImage out(under.size);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const auto& base = under.pixels[i];
        const auto& top = over.pixels[i];
        // The comparison is strict, so an alpha equal to the threshold keeps the base. The top
        // colour is not multiplied by alpha again: 0.3 at alpha 0.5 over 0.8 gives 0.7.
        for (int c = 0; c < 4; ++c) out.pixels[i][c] = top[3] > threshold ? top[c] + (1 - top[3]) * base[c] : base[c];
    }
    return out;
}

}  // namespace platform::gltest
