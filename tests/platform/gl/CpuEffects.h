#pragma once
// The maths of the stock effects and blends on the CPU, to hold the GPU stages to. The CPU
// side works in doubles on the same 8-bit input, rounds where the GPU stores 8-bit
// intermediates (between the passes of a stage, `quantised`), and samples as GL does: texel
// centres, clamp to edge, bilinear where a distortion lands between texels.

#include <array>
#include <functional>
#include <vector>

#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {

using Color = std::array<double, 4>;

// A picture in [0, 1] per channel.
struct CpuImage {
    GLSize size;
    std::vector<Color> pixels;

    explicit CpuImage(GLSize s) : size(s), pixels(static_cast<std::size_t>(s.width) * s.height) {}
    explicit CpuImage(const Picture& picture);
    Color& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
    // Clamped to the edge, as the pipeline's textures are.
    const Color& texel(int x, int y) const;
    // GL's linear filtering at texture coordinate (u, v).
    Color bilinear(double u, double v) const;
    // What an 8-bit framebuffer keeps of it.
    CpuImage quantised() const;
    std::vector<std::uint8_t> bytes() const;
};

// Smooth in every channel, so sampling between texels is well defined, yet no two
// neighbours alike.
Picture testPicture(GLSize size);

double luminance(const Color& c);
double smoothstep(double edge0, double edge1, double x);

// `op(colour, u, v)` for every texel, with (u, v) the texel's centre.
CpuImage perTexel(const CpuImage& in, const std::function<Color(const Color&, double, double)>& op);
// `op` over the taps -reach..reach along the rows, stored at 8 bits, then along the columns.
CpuImage separable(const CpuImage& in, int reach, const std::function<Color(const std::vector<Color>&)>& op);
// The grey of `in` stored at 8 bits, then `op(tap)` per texel with tap(dx, dy) a neighbour's grey.
CpuImage onGreyNeighbours(const CpuImage& in, const std::function<Color(const std::function<double(int, int)>&)>& op);

CpuImage contrastOnCpu(const CpuImage& in, double contrast);
CpuImage channelGainOnCpu(const CpuImage& in, double red, double green, double blue);
CpuImage invertOnCpu(const CpuImage& in);
CpuImage falseColorOnCpu(const CpuImage& in, std::array<double, 3> first, std::array<double, 3> second);
// Black towards the edges, centred.
CpuImage vignetteOnCpu(const CpuImage& in, double start, double end);
// Centre (0.5, 0.5), radius 0.5.
CpuImage swirlOnCpu(const CpuImage& in, double angle);
// Centre (0.5, 0.5), radius 1.
CpuImage pinchOnCpu(const CpuImage& in, double scale);
CpuImage sketchOnCpu(const CpuImage& in, double edgeStrength);
CpuImage erosionOnCpu(const CpuImage& in, int radius);
CpuImage gaussianOnCpu(const CpuImage& in, float radius);
CpuImage tiltShiftOnCpu(const CpuImage& in, float radius, double top, double bottom, double fallOff);
// The overlay compositing operator, `destination` the frame; opaque.
CpuImage overlayBlendOnCpu(const CpuImage& destination, const CpuImage& source);
// `over` (premultiplied) laid over `under` where its alpha is above `threshold`.
CpuImage sourceOverOnCpu(const CpuImage& under, const CpuImage& over, double threshold);

}  // namespace platform::gltest
