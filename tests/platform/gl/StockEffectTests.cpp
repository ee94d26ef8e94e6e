// Every stock effect and blend against the same maths on the CPU, on small pictures. The CPU
// side works in doubles on the same 8-bit input, rounds where the GPU stores 8-bit
// intermediates, and samples as GL does (texel centres, clamp to edge, bilinear where a
// distortion lands between texels). Tolerances are in 8-bit levels: 1 for arithmetic on the
// texel itself, 2 where a distortion's bilinear weights are rounded by the rasteriser and for
// the Sobel operator, whose weights of 2 double a one-level difference of the grey copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/gl/ChannelGainFilter.h"
#include "platform/gl/ColorInvertFilter.h"
#include "platform/gl/ContrastFilter.h"
#include "platform/gl/ErosionFilter.h"
#include "platform/gl/FalseColorFilter.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/OverlayBlendFilter.h"
#include "platform/gl/PinchDistortionFilter.h"
#include "platform/gl/SketchFilter.h"
#include "platform/gl/SourceOverBlendFilter.h"
#include "platform/gl/SwirlFilter.h"
#include "platform/gl/TiltShiftFilter.h"
#include "platform/gl/VignetteFilter.h"
#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {
namespace {

using Color = std::array<double, 4>;

// A picture in [0, 1] per channel, for the CPU side.
struct Image {
    GLSize size;
    std::vector<Color> pixels;

    explicit Image(GLSize s) : size(s), pixels(static_cast<std::size_t>(s.width) * s.height) {}
    explicit Image(const Picture& picture) : Image(picture.size) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            for (int c = 0; c < 4; ++c) pixels[i][c] = picture.rgba[i * 4 + c] / 255.0;
    }
    Color& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
    // Clamped to the edge, as the pipeline's textures are.
    const Color& texel(int x, int y) const {
        x = std::clamp(x, 0, size.width - 1);
        y = std::clamp(y, 0, size.height - 1);
        return pixels[static_cast<std::size_t>(y) * size.width + x];
    }
    // GL's linear filtering at texture coordinate (u, v).
    Color bilinear(double u, double v) const {
        double x = u * size.width - 0.5, y = v * size.height - 0.5;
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
    // What an 8-bit framebuffer keeps of it.
    Image quantised() const {
        Image copy = *this;
        for (auto& pixel : copy.pixels)
            for (auto& channel : pixel) channel = std::round(std::clamp(channel, 0.0, 1.0) * 255.0) / 255.0;
        return copy;
    }
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        for (const auto& pixel : pixels)
            for (double channel : pixel) out.push_back(std::uint8_t(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0)));
        return out;
    }
};

// Runs `op(colour, u, v)` for every texel, with (u, v) the texel's centre.
Image perTexel(const Image& in, const std::function<Color(const Color&, double, double)>& op) {
    Image out(in.size);
    for (int y = 0; y < in.size.height; ++y)
        for (int x = 0; x < in.size.width; ++x)
            out.at(x, y) = op(in.texel(x, y), (x + 0.5) / in.size.width, (y + 0.5) / in.size.height);
    return out;
}

// `op` over the taps -reach..reach along the rows, stored at 8 bits, then along the columns.
Image separable(const Image& in, int reach, const std::function<Color(const std::vector<Color>&)>& op) {
    auto pass = [&](const Image& source, int dx, int dy) {
        Image out(source.size);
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

Image gaussianOnCpu(const Image& in, float radius) {
    auto weights = GaussianBlurFilter::weights(radius);
    int reach = int(weights.size()) - 1;
    return separable(in, reach, [&](const std::vector<Color>& taps) {
        Color sum{};
        for (int k = -reach; k <= reach; ++k)
            for (int c = 0; c < 4; ++c) sum[c] += taps[k + reach][c] * weights[std::abs(k)];
        return sum;
    });
}

double luminance(const Color& c) { return c[0] * 0.2125 + c[1] * 0.7154 + c[2] * 0.0721; }

double smoothstep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Image tiltShiftOnCpu(const Image& in, float radius, double top, double bottom, double fallOff) {
    Image blurred = gaussianOnCpu(in, radius).quantised();
    Image out(in.size);
    for (int y = 0; y < in.size.height; ++y)
        for (int x = 0; x < in.size.width; ++x) {
            double v = (y + 0.5) / in.size.height;
            double amount = 1 - smoothstep(top - fallOff, top, v) + smoothstep(bottom, bottom + fallOff, v);
            for (int c = 0; c < 4; ++c)
                out.at(x, y)[c] = in.texel(x, y)[c] * (1 - amount) + blurred.texel(x, y)[c] * amount;
        }
    return out;
}

// Smooth in every channel, so sampling between texels is well defined, yet no two
// neighbours alike.
Picture testPicture(GLSize size) {
    Picture picture{size, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            double u = double(x) / (size.width - 1), v = double(y) / (size.height - 1);
            picture.rgba.push_back(std::uint8_t(std::lround(20 + 215 * u)));
            picture.rgba.push_back(std::uint8_t(std::lround(30 + 200 * v)));
            picture.rgba.push_back(std::uint8_t(std::lround(128 + 100 * std::sin(x * 0.7) * std::cos(y * 0.5))));
            picture.rgba.push_back(255);
        }
    return picture;
}

// A stage as a chain sees it: where frames go in and where they come out.
struct Stage {
    std::shared_ptr<ImageInput> input;
    std::shared_ptr<ImageOutput> output;
};

template <class T>
Stage stageOf(Result<std::shared_ptr<T>> made) {
    EXPECT_TRUE(made) << made.error().description();
    if (!made) return {};
    return {*made, *made};
}

struct EffectCase {
    const char* name;
    std::function<Stage(const std::shared_ptr<ProcessingContext>&)> make;
    std::function<Image(const Image&)> onCpu;
    int tolerance;
};

std::vector<EffectCase> effectCases() {
    return {
        {"ContrastFour",
         [](const auto& context) {
             auto made = Filter::make<ContrastFilter>(context);
             if (made) (*made)->setContrast(4.0f);
             return stageOf(made);
         },
         [](const Image& in) {
             return perTexel(in, [](const Color& c, double, double) {
                 return Color{(c[0] - 0.5) * 4 + 0.5, (c[1] - 0.5) * 4 + 0.5, (c[2] - 0.5) * 4 + 0.5, c[3]};
             });
         },
         1},
        {"GreenGainTwo",
         [](const auto& context) {
             auto made = Filter::make<ChannelGainFilter>(context);
             if (made) (*made)->setGreen(2.0f);
             return stageOf(made);
         },
         [](const Image& in) {
             return perTexel(in, [](const Color& c, double, double) { return Color{c[0], c[1] * 2, c[2], c[3]}; });
         },
         1},
        {"Invert", [](const auto& context) { return stageOf(Filter::make<ColorInvertFilter>(context)); },
         [](const Image& in) {
             return perTexel(in, [](const Color& c, double, double) { return Color{1 - c[0], 1 - c[1], 1 - c[2], c[3]}; });
         },
         1},
        {"FalseColorNavyToRed", [](const auto& context) { return stageOf(Filter::make<FalseColorFilter>(context)); },
         [](const Image& in) {
             return perTexel(in, [](const Color& c, double, double) {
                 double l = luminance(c);
                 return Color{l, 0, 0.5 * (1 - l), c[3]};
             });
         },
         1},
        {"VignetteBlackFromPointThreeToPointFive",
         [](const auto& context) {
             auto made = Filter::make<VignetteFilter>(context);
             if (made) {
                 (*made)->setStart(0.3f);
                 (*made)->setEnd(0.5f);
             }
             return stageOf(made);
         },
         [](const Image& in) {
             return perTexel(in, [](const Color& c, double u, double v) {
                 double keep = 1 - smoothstep(0.3, 0.5, std::hypot(u - 0.5, v - 0.5));
                 return Color{c[0] * keep, c[1] * keep, c[2] * keep, c[3]};
             });
         },
         1},
        {"SwirlAnglePointTwelve",
         [](const auto& context) {
             auto made = Filter::make<SwirlFilter>(context);
             if (made) (*made)->setAngle(0.12f);
             return stageOf(made);
         },
         [](const Image& in) {
             return perTexel(in, [&in](const Color&, double u, double v) {
                 double d = std::hypot(u - 0.5, v - 0.5);
                 if (d >= 0.5) return in.bilinear(u, v);
                 double falloff = (0.5 - d) / 0.5, theta = falloff * falloff * 0.12 * 8;
                 double s = std::sin(theta), c = std::cos(theta), ox = u - 0.5, oy = v - 0.5;
                 return in.bilinear(0.5 + ox * c - oy * s, 0.5 + ox * s + oy * c);
             });
         },
         2},
        {"PinchScalePointFiftyFive",
         [](const auto& context) {
             auto made = Filter::make<PinchDistortionFilter>(context);
             if (made) (*made)->setScale(0.55f);
             return stageOf(made);
         },
         [](const Image& in) {
             double aspect = double(in.size.height) / in.size.width;
             return perTexel(in, [&in, aspect](const Color&, double u, double v) {
                 double d = std::hypot(u - 0.5, v * aspect + 0.5 - 0.5 * aspect - 0.5);
                 if (d >= 1.0) return in.bilinear(u, v);
                 double factor = 1 + (0.5 - d) / 0.5 * 0.55;
                 return in.bilinear(0.5 + (u - 0.5) * factor, 0.5 + (v - 0.5) * factor);
             });
         },
         2},
        {"SketchEdgeStrengthOne", [](const auto& context) { return stageOf(Filter::make<SketchFilter>(context)); },
         [](const Image& in) {
             Image grey = perTexel(in, [](const Color& c, double, double) {
                              double l = luminance(c);
                              return Color{l, l, l, c[3]};
                          }).quantised();
             Image out(in.size);
             for (int y = 0; y < in.size.height; ++y)
                 for (int x = 0; x < in.size.width; ++x) {
                     auto g = [&](int dx, int dy) { return grey.texel(x + dx, y + dy)[0]; };
                     double h = -g(-1, -1) - 2 * g(0, -1) - g(1, -1) + g(-1, 1) + 2 * g(0, 1) + g(1, 1);
                     double v = -g(-1, 1) - 2 * g(-1, 0) - g(-1, -1) + g(1, 1) + 2 * g(1, 0) + g(1, -1);
                     double m = 1 - std::hypot(h, v);
                     out.at(x, y) = {m, m, m, 1};
                 }
             return out;
         },
         2},
        {"ErosionRadiusFour", [](const auto& context) { return stageOf(Filter::make<ErosionFilter>(context, 4)); },
         [](const Image& in) {
             return separable(in, 4, [](const std::vector<Color>& taps) {
                 Color least = taps[0];
                 for (const auto& tap : taps)
                     for (int c = 0; c < 4; ++c) least[c] = std::min(least[c], tap[c]);
                 return least;
             });
         },
         0},
        {"GaussianBlurRadiusTwo",
         [](const auto& context) { return stageOf(Filter::make<GaussianBlurFilter>(context, 2.0f)); },
         [](const Image& in) { return gaussianOnCpu(in, 2.0f); }, 1},
        {"TiltShiftOnePixelBlurFocusedBetweenPointFourAndPointSix",
         [](const auto& context) { return stageOf(TiltShiftFilter::make(context, 1.0f)); },
         [](const Image& in) { return tiltShiftOnCpu(in, 1.0f, 0.4, 0.6, 0.2); }, 1},
        // A band off the middle tells the top from the bottom.
        {"TiltShiftTwoPixelBlurFocusedHigh",
         [](const auto& context) {
             auto made = TiltShiftFilter::make(context, 2.0f);
             if (made) {
                 (*made)->setTopFocusLevel(0.2f);
                 (*made)->setBottomFocusLevel(0.45f);
                 (*made)->setFocusFallOffRate(0.1f);
             }
             return stageOf(made);
         },
         [](const Image& in) { return tiltShiftOnCpu(in, 2.0f, 0.2, 0.45, 0.1); }, 1},
    };
}

void PrintTo(const EffectCase& effect, std::ostream* out) { *out << effect.name; }

class StockEffectTest : public PipelineTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(StockEffectTest, TheGpuDrawsWhatTheSameMathsGiveOnTheCpu) {
    const auto& effect = GetParam();
    auto source = testPicture({12, 20});
    auto head = picture(source);
    auto stage = effect.make(context);
    ASSERT_TRUE(stage.input);
    auto out = reader();
    head->addTarget(stage.input);
    stage.output->addTarget(out);
    head->processImage();
    GLSize size;
    auto pixels = out->lastPixels(&size);
    EXPECT_EQ(size, source.size);
    expectPixels(pixels, effect.onCpu(Image(source)).bytes(), effect.tolerance, effect.name);
}

INSTANTIATE_TEST_SUITE_P(Effects, StockEffectTest, ::testing::ValuesIn(effectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames from sources that do not match in size or rotation still meet texel for texel.
TEST_F(PipelineTest, ASeparableStageGivesTheSameAnswerWhateverTheInputsRotation) {
    auto source = testPicture({6, 10});
    auto head = picture(source);
    auto turned = *Filter::make<ErosionFilter>(context, 2);
    auto straight = *Filter::make<ErosionFilter>(context, 2);
    auto turn = *Filter::make<Filter>(context, Filter::kPassthroughFragmentShader);
    auto outTurned = reader(), outStraight = reader();
    head->addTarget(turned);
    head->addTarget(turn);
    turn->addTarget(straight);
    turned->addTarget(outTurned);
    straight->addTarget(outStraight);
    context->sync([&] {
        turned->setInputRotation(ImageRotation::RotateRight, 0);
        turn->setInputRotation(ImageRotation::RotateRight, 0);
    });
    head->processImage();
    GLSize size;
    auto pixels = outTurned->lastPixels(&size);
    EXPECT_EQ(size, (GLSize{10, 6}));
    expectPixels(pixels, outStraight->lastPixels(), 0, "eroded while turning vs turned then eroded");
}

TEST_F(PipelineTest, AHandSetTexelStepHoldsAgainstLaterFrameSizes) {
    auto sketch = *Filter::make<SketchFilter>(context);
    auto out = reader();
    sketch->addTarget(out);
    auto small = picture(testPicture({8, 8}));
    auto large = picture(testPicture({16, 16}));
    small->addTarget(sketch);
    small->processImage();
    auto automatic = out->lastPixels();
    // A step of zero samples the texel itself: no gradient, all white.
    sketch->setTexelWidth(0);
    sketch->setTexelHeight(0);
    small->removeTarget(sketch);
    large->addTarget(sketch);
    large->processImage();
    expectPixels(out->lastPixels(), solidPicture({16, 16}, 255, 255, 255, 255).rgba, 0, "hand-set step kept");
    EXPECT_NE(automatic, solidPicture({8, 8}, 255, 255, 255, 255).rgba);
}

// Premultiplied overlay pictures: colour never above alpha.
Picture overlayPicture(GLSize size) {
    Picture picture{size, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            int alpha = (x * 255 / std::max(1, size.width - 1) + y * 7) % 256;
            picture.rgba.push_back(std::uint8_t(alpha * (y % 3) / 2));
            picture.rgba.push_back(std::uint8_t(alpha * x / std::max(1, size.width - 1)));
            picture.rgba.push_back(std::uint8_t(alpha / 3));
            picture.rgba.push_back(std::uint8_t(alpha));
        }
    return picture;
}

class BlendTest : public PipelineTest {
protected:
    std::vector<std::uint8_t> blend(const std::shared_ptr<TwoInputFilter>& filter, const Picture& base,
                                    const Picture& overlay) {
        auto first = picture(base);
        auto second = picture(overlay);
        auto out = reader();
        first->addTarget(filter);
        second->addTarget(filter);
        filter->addTarget(out);
        first->processImage();
        second->processImage();
        return out->lastPixels();
    }
};

TEST_F(BlendTest, OverlayFollowsTheCompositingFormulaWithTheFrameAsDestination) {
    auto base = testPicture({16, 9});
    auto overlay = overlayPicture({16, 9});
    Image destination(base), source(overlay), expected(base.size);
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const auto& d = destination.pixels[i];
        const auto& s = source.pixels[i];
        for (int c = 0; c < 3; ++c) {
            double outside = s[c] * (1 - d[3]) + d[c] * (1 - s[3]);
            expected.pixels[i][c] = 2 * d[c] <= d[3] ? 2 * s[c] * d[c] + outside
                                                     : s[3] * d[3] - 2 * (d[3] - d[c]) * (s[3] - s[c]) + outside;
        }
        expected.pixels[i][3] = 1;
    }
    auto pixels = blend(*Filter::make<OverlayBlendFilter>(context), base, overlay);
    expectPixels(pixels, expected.bytes(), 1, "overlay blend");
}

TEST_F(BlendTest, SourceOverLaysThePremultipliedOverlayOnTheFrame) {
    auto base = testPicture({16, 9});
    auto overlay = overlayPicture({16, 9});
    Image under(base), over(overlay), expected(base.size);
    for (std::size_t i = 0; i < expected.pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            expected.pixels[i][c] = over.pixels[i][c] + (1 - over.pixels[i][3]) * under.pixels[i][c];
    auto pixels = blend(*Filter::make<SourceOverBlendFilter>(context), base, overlay);
    expectPixels(pixels, expected.bytes(), 1, "source over");
}

TEST_F(BlendTest, OverlayTexelsAtOrBelowTheThresholdLeaveTheFrameAlone) {
    struct Row {
        std::uint8_t alpha;
        bool blends;
    };
    const Row rows[] = {{0, false}, {25, false}, {26, true}, {128, true}, {255, true}};
    for (const auto& row : rows) {
        auto base = solidPicture({2, 2}, 200, 100, 50, 255);
        auto overlay = solidPicture({2, 2}, row.alpha, 0, 0, row.alpha);
        auto pixels = blend(*Filter::make<SourceOverBlendFilter>(context, 0.1f), base, overlay);
        double a = row.alpha / 255.0;
        auto expected = row.blends ? solidPicture({2, 2}, std::uint8_t(std::lround(row.alpha + (1 - a) * 200)),
                                                  std::uint8_t(std::lround((1 - a) * 100)),
                                                  std::uint8_t(std::lround((1 - a) * 50)), 255)
                                   : base;
        expectPixels(pixels, expected.rgba, 1, "alpha " + std::to_string(row.alpha));
    }
}

TEST_F(PipelineTest, EveryEffectMadeAndDroppedAgainLeavesNoProgramOrTexture) {
    int programs = GLProgram::liveCount();
    for (int round = 0; round < 20; ++round) {
        auto head = picture(testPicture({8, 8}));
        for (const auto& effect : effectCases()) {
            auto stage = effect.make(context);
            ASSERT_TRUE(stage.input);
            head->addTarget(stage.input);
            head->processImage();
            head->removeAllTargets();
        }
    }
    context->framebufferCache().purge();
    EXPECT_EQ(GLProgram::liveCount(), programs);
    EXPECT_EQ(Framebuffer::liveObjectCount(), framebuffersBefore);
}

}  // namespace
}  // namespace platform::gltest
