// The camera's own filters drawn headless on small pictures and held to the same maths on the
// CPU (EffectsOnCpu.h), within the stock effects' tolerances: 1 level of 8 for arithmetic on
// the texel itself and for the curve's linear lookup.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/recording/effects/VQColorEdgeFilter.h"
#include "app/recording/effects/VQOverlayBlendFilter.h"
#include "app/recording/effects/VQRedOnlyFilter.h"
#include "app/recording/effects/VQSimpleColorFilter.h"
#include "platform/gl/YuvFrameSource.h"
#include "tests/app/recording/effects/EffectsOnCpu.h"
#include "tests/app/recording/effects/EffectsTest.h"

namespace tavo::testing {
namespace {

using platform::Filter;
using platform::GLSize;
using platform::gltest::Picture;
using platform::gltest::solidPicture;
using platform::gltest::testPicture;

// Unwraps a factory result so that a test can go on with a plain pointer. A failure is recorded
// with its description but does not stop the test: the caller gets null, so a test that cannot go
// on without the object has to ASSERT on it. The description is built only when the check fails.
template <class T>
std::shared_ptr<T> made(platform::Result<std::shared_ptr<T>> result) {
    EXPECT_TRUE(result) << result.error().description();
    return result ? *result : nullptr;
}

// ---- the colour grade ---------------------------------------------------------------------

struct GradeCase {
    // Ends up as part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores, which is all that gtest accepts there.
    const char* name;
    ColourGrade grade;
};

// gtest finds this by argument lookup and uses it to print the parameter; without it a failing
// case would be shown as raw bytes.
void PrintTo(const GradeCase& grade, std::ostream* out) { *out << grade.name; }

// Hands a grade written for the CPU maths to the filter, narrowing each number to float. The
// grade's curve is not carried over: a test that needs one sets control points on the filter and
// fills the model's curve itself, as the negative test below does.
void apply(VQSimpleColorFilter& filter, const ColourGrade& grade) {
    filter.setRed(float(grade.red));
    filter.setGreen(float(grade.green));
    filter.setBlue(float(grade.blue));
    filter.setBrightness(float(grade.brightness));
    filter.setSaturation(float(grade.saturation));
    filter.setIntensity(float(grade.intensity));
    // Copied cell by cell, as the grade's cells are narrowed to float on the way; row and column
    // keep their places, which the row-wise matrix case depends on.
    VQSimpleColorFilter::ColorMatrix matrix{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) matrix[row][column] = float(grade.matrix[row][column]);
    filter.setColorMatrix(matrix);
    filter.setVignetteStart(float(grade.vignetteStart));
    filter.setVignetteEnd(float(grade.vignetteEnd));
    filter.setContrast(float(grade.contrast));
    filter.setExposure(float(grade.exposure));
}

// Each hand-made case starts from the default grade and changes one group of fields, so a failure
// points at that part of the maths. gtest calls this while registering tests, before a fixture
// exists, so nothing here may need the GL context.
std::vector<GradeCase> gradeCases() {
    ColourGrade vignetteOutwards;
    vignetteOutwards.vignetteStart = 0.2;
    vignetteOutwards.vignetteEnd = 0.6;
    ColourGrade matrixAlone;  // a matrix whose rows differ, fully in: rows must not be read as columns
    matrixAlone.intensity = 1;
    // Rows 0 and 1 mirror each other on purpose: for pure red the matrix gives green 0.7 when read
    // by rows but 0.6 when read by columns. That is about 25 levels apart, far outside the
    // tolerance of 1.
    matrixAlone.matrix = {{{0.1, 0.6, 0.3, 0}, {0.7, 0.1, 0.2, 0}, {0.2, 0.2, 0.5, 0.1}, {0, 0, 0, 1}}};
    return {{"Defaults", ColourGrade{}},
            {"FadedFilmOfTypeFive", fadedFilmGrade()},
            {"BlackAndWhiteOfTypeFour", blackAndWhiteGrade()},
            {"VignetteOutwardsFromPointTwoToPointSix", vignetteOutwards},
            {"ColourMatrixByRows", matrixAlone}};
}

// Joins the shared GL fixture with a parameter; WithParamInterface adds GetParam without bringing
// in a second Test base.
class ColourGradeTest : public EffectsTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(ColourGradeTest, TheGpuDrawsWhatTheSameMathsGiveOnTheCpu) {
    auto filter = made(Filter::make<VQSimpleColorFilter>(context));
    ASSERT_TRUE(filter);
    apply(*filter, GetParam().grade);
    // Alpha below one shows that the input's alpha is what comes out.
    auto source = testPicture({12, 20});
    // The index steps through 3, 7, 11 and so on, and the remainder stays below 150, so alpha runs
    // from 100 to at most 249: it never wraps the byte and never reaches opaque.
    for (std::size_t i = 3; i < source.rgba.size(); i += 4) source.rgba[i] = std::uint8_t(100 + i % 150);
    auto pixels = render(source, {filter});
    expectPixels(pixels, colourGradeOnCpu(CpuImage(source), GetParam().grade).bytes(), 1, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Grades, ColourGradeTest, ::testing::ValuesIn(gradeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Compared with the source bytes themselves and not with the CPU maths, so a mistake made alike in
// the shader and in the model would still show.
TEST_F(EffectsTest, WithItsDefaultsTheColourGradeGivesItsInputBack) {
    auto filter = made(Filter::make<VQSimpleColorFilter>(context));
    auto source = testPicture({16, 16});
    expectPixels(render(source, {filter}), source.rgba, 1, "defaults");
}

TEST_F(EffectsTest, AVignetteEndingBeyondTheCornersLeavesTheCentreAndDarkensTheCornersToAboutHalf) {
    auto filter = made(Filter::make<VQSimpleColorFilter>(context));
    filter->setVignetteEnd(1.4636f);
    GLSize size;
    auto pixels = render(solidPicture({65, 65}, 255, 255, 255, 255), {filter}, &size);
    // Reads red alone, which is enough on a white picture; the row length comes from the size read
    // back.
    auto at = [&](int x, int y) { return int(pixels[(std::size_t(y) * size.width + x) * 4]); };
    // With an odd side of 65, texel 32 has its centre at 32.5 / 65 = 0.5, exactly the middle. The
    // distance is 0 there and no darkening is allowed. An even side would have no such texel.
    EXPECT_EQ(at(32, 32), 255);
    // The corner texel's centre lies a little inside the corner (distance 0.696 rather than 0.707).
    EXPECT_NEAR(at(0, 0), 255 * vignetteFactor(0, 1.4636, 0.5 / 65, 0.5 / 65), 1);
    // The corner itself lies 0.707 from the centre, 0.483 of the way to 1.4636. A smooth step has
    // risen to 0.475 there, which leaves a factor of 0.525.
    EXPECT_NEAR(vignetteFactor(0, 1.4636, 0, 0), 0.525, 0.001);
}

// The three channels differ widely so that mixed-up weights show: the right sum is 42.5 + 42.9 +
// 1.4, about 87, while swapping the red and blue weights would give about 62.
TEST_F(EffectsTest, SaturationZeroGivesTheGreyOfTheRec709Weights) {
    auto filter = made(Filter::make<VQSimpleColorFilter>(context));
    filter->setSaturation(0);
    auto pixels = render(solidPicture({4, 4}, 200, 60, 20, 255), {filter});
    double grey = 0.2125 * 200 + 0.7154 * 60 + 0.0721 * 20;
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(pixels[channel], grey, 1) << channel;
}

// ---- the tone curve -----------------------------------------------------------------------

// The natural cubic spline through three points, worked out in closed form.
double threePointSpline(platform::Point a, platform::Point b, platform::Point c, double x) {
    // The difference between the slopes of the two pieces, which is what bends the curve at b. The
    // points must come in rising x, as equal x values would divide by zero. For (0,0),
    // (127.5,63.75), (255,255) the slopes are 0.5 and 1.5, so this is 1 and the second derivative
    // at b is 1/85.
    double right = (c.y - b.y) / (c.x - b.x) - (b.y - a.y) / (b.x - a.x);
    double middle = right / ((c.x - a.x) / 3);  // the second derivative at b; 0 at a and c
    bool first = x < b.x;
    // An x equal to b.x falls into the second piece; both pieces give b.y there, so the choice
    // does not matter.
    auto from = first ? a : b, to = first ? b : c;
    double h = to.x - from.x, u = (x - from.x) / h, w = 1 - u;
    // Only b has a second derivative, and b is the right end of the first piece but the left end
    // of the second. So the cubic term follows u in the first and w in the second.
    double bend = first ? (u * u * u - u) * middle : (w * w * w - w) * middle;
    // The straight line between the ends plus the cubic correction. At level 64 of the curve
    // tested below the line gives 32 and the correction about -12, so the spline is at 20 and the
    // offset is about -44.
    return w * from.y + u * to.y + h * h / 6 * bend;
}

// The points are passed out of order, so this also holds curveOffsets to sorting them. They are
// given from 0 to 1, while the expected spline works in levels from 0 to 255.
TEST_F(EffectsTest, TheCurveThroughThreePointsIsTheNaturalSplineWithOneEntryPerLevel) {
    // The middle point falls between levels 127 and 128.
    auto offsets = VQSimpleColorFilter::curveOffsets({{1, 1}, {0, 0}, {0.5, 0.25}});
    ASSERT_EQ(offsets.size(), 256u);
    // Levels 127 and 128 lie on either side of the join at 127.5, so both pieces of the spline are
    // checked close to where they meet.
    for (int level : {0, 64, 127, 128, 200, 254}) {
        // The filter stores how far the curve departs from the straight diagonal, not the curve's
        // value, hence the level taken off.
        double expected = threePointSpline({0, 0}, {127.5, 63.75}, {255, 255}, level) - level;
        EXPECT_NEAR(offsets[std::size_t(level)], expected, 1e-3) << "level " << level;
    }
    EXPECT_NEAR(offsets[255], 0, 1e-6);  // the last point itself
}

TEST_F(EffectsTest, CurveSamplingCases) {
    struct Row {
        const char* what;
        VQSimpleColorFilter::ControlPoints points;
        std::size_t entries;
    };
    // The number of entries tells a whole curve, 256, from a partial or missing one. Two points at
    // one level would make a piece of zero width and a NaN would spread through the spline, so
    // both must be dropped before the maths; what is left still spans every level.
    const Row rows[] = {
        {"two points give 255 levels and the last point", {{0, 0}, {1, 1}}, 256},
        {"one point gives no curve", {{0.5, 0.5}}, 0},
        {"no points give no curve", {}, 0},
        {"a curve from the middle up covers only its levels", {{0.5, 0.5}, {1, 1}}, 128},
        {"a second point at one level is dropped", {{0, 0}, {0.5, 0.2}, {0.5, 0.9}, {1, 1}}, 256},
        {"a point that is not a number is dropped", {{0, 0}, {NAN, 0.3}, {1, 1}}, 256},
    };
    for (const auto& row : rows) {
        auto offsets = VQSimpleColorFilter::curveOffsets(row.points);
        EXPECT_EQ(offsets.size(), row.entries) << row.what;
        // An ASSERT, so that one bad value ends the test instead of being reported for each entry
        // after it.
        for (float offset : offsets) ASSERT_TRUE(std::isfinite(offset)) << row.what;
    }
}

// Follows a curve from its control points to the drawn frame, then sets a partial curve and checks
// that the points are stored while the drawn curve stays as it was.
TEST_F(EffectsTest, NewControlPointsReachTheNextFrameAndAnIncompleteCurveKeepsTheTexture) {
    auto filter = made(Filter::make<VQSimpleColorFilter>(context));
    auto source = testPicture({8, 8});
    filter->setRGBControlPoints({{0, 1}, {1, 0}});  // a straight line down: the negative
    // A copy taken by value, needed for the comparison after the next setter. There are four bytes
    // to a level, so level 255 starts at byte 255 * 4.
    auto before = filter->toneCurveBytes();
    EXPECT_EQ(before[0], 255);
    EXPECT_EQ(before[255 * 4], 0);
    ColourGrade negative;
    for (auto& channel : negative.curve)
        for (int i = 0; i < 256; ++i) channel[std::size_t(i)] = 255 - i;
    expectPixels(render(source, {filter}), colourGradeOnCpu(CpuImage(source), negative).bytes(), 1, "negative");

    filter->setRedControlPoints({{0.5, 0}, {1, 1}});  // only levels 127 to 255
    // The stored points and the texture may differ: the new red points are remembered and can be
    // read back, yet the texture keeps the last complete curve.
    EXPECT_EQ(filter->toneCurveBytes(), before);
    EXPECT_EQ(filter->redControlPoints(), (VQSimpleColorFilter::ControlPoints{{0.5, 0}, {1, 1}}));
    // Drawing again shows that the texture on the GPU was kept too, not only the bytes the filter
    // reports.
    expectPixels(render(source, {filter}), colourGradeOnCpu(CpuImage(source), negative).bytes(), 1, "kept");
}

// Two grades folded into the camera's conversion, each with its own curve, give what they give
// drawn pass by pass.
TEST_F(EffectsTest, GradesFoldedIntoTheCameraPassKeepTheirOwnCurves) {
    auto frame = platform::gltest::sweepFrame({16, 12}, 0, platform::YuvRange::Video);
    // Builds a fresh chain for each run, so no curve, target or fold from the first drawing
    // reaches the second.
    auto draw = [&](bool folded) {
        auto camera = made(platform::YuvFrameSource::make(context));
        auto first = made(Filter::make<VQSimpleColorFilter>(context));
        auto second = made(Filter::make<VQSimpleColorFilter>(context));
        // Only the first grade inverts; the second keeps its default curve and raises contrast. If
        // the folded shader gave both stages one curve, the picture would be inverted twice or not
        // at all.
        first->setRGBControlPoints({{0, 1}, {1, 0}});
        second->setContrast(1.5f);
        auto out = reader();
        camera->addTarget(first);
        first->addTarget(second);
        second->addTarget(out);
        // A second target of the camera keeps the grades out of its pass.
        auto aside = reader();
        if (!folded) camera->addTarget(aside);
        EXPECT_TRUE(camera->processFrame(frame.planes(), platform::YuvRange::Video, platform::YuvMatrix::BT709, 1));
        // Without this check the test would lose its point unnoticed: if folding stopped, both
        // runs would be drawn pass by pass and would agree trivially.
        EXPECT_EQ(camera->stagesFoldedIntoLastFrame(), folded ? 2 : 0);
        return out->lastPixels();
    };
    auto folded = draw(true);
    auto separate = draw(false);
    // Two empty readbacks would agree with each other, so a picture must have arrived before the
    // comparison means anything.
    ASSERT_FALSE(folded.empty());
    expectPixels(folded, separate, 1, "folded against pass by pass");
}

// ---- the two-input base and the sticker blend ---------------------------------------------

class StickerBlendTest : public EffectsTest {
protected:
    // `sticker` delivered once, then `frame`, through the sticker blend, read back.
    std::vector<std::uint8_t> stickerBlend(const Picture& frame, const Picture& sticker, GLSize* size) {
        // The camera is attached first and so becomes the base, the sticker second and so lies on
        // top. Exchanging the two addTarget calls would exchange their roles.
        auto blend = made(Filter::make<VQOverlayBlendFilter>(context));
        auto camera = picture(frame);
        auto still = picture(sticker);
        auto out = reader();
        camera->addTarget(blend);
        still->addTarget(blend);
        blend->addTarget(out);
        // The sticker has to be in place before the frame comes, since the frame's arrival is what
        // draws the blend.
        still->processImage();
        camera->processImage();
        return out->lastPixels(size);
    }
};

// The canvas depends only on the shape of the first input after its turn: taller than wide gives
// 480 by 640, everything else 640 by 480, including the square. A 640 by 480 input turned right
// counts as 480 by 640 and so gets the upright canvas.
TEST_F(EffectsTest, TheBlendsFramesHaveTheCanvasSizeOfItsFirstInput) {
    struct Row {
        GLSize input;
        platform::ImageRotation rotation;
        GLSize output;
    };
    const Row rows[] = {
        {{480, 480}, platform::ImageRotation::None, {640, 480}},
        {{480, 640}, platform::ImageRotation::None, {480, 640}},
        {{640, 480}, platform::ImageRotation::None, {640, 480}},
        {{720, 1280}, platform::ImageRotation::None, {480, 640}},
        {{1280, 720}, platform::ImageRotation::None, {640, 480}},
        {{640, 480}, platform::ImageRotation::RotateRight, {480, 640}},
        {{480, 640}, platform::ImageRotation::RotateLeft, {640, 480}},
    };
    auto blend = made(Filter::make<VQOverlayBlendFilter>(context));
    for (const auto& row : rows) {
        // Run on the context's queue, where inputs are otherwise set. One blend serves all rows,
        // so each row passes its rotation as well, or it would inherit the turn of the row before.
        context->sync([&] {
            blend->setInputRotation(row.rotation, 0);
            blend->setInputSize(row.input, 0);
            blend->setInputSize({99, 5}, 1);  // the sticker's size counts for nothing
        });
        EXPECT_EQ(blend->outputFrameSize(), row.output) << row.input.width << "x" << row.input.height;
    }
}

TEST_F(StickerBlendTest, TheStickerBlendLaysThePremultipliedStickerOverTheFrameOnTheCanvas) {
    auto base = testPicture({480, 640});
    Picture sticker{{480, 640}, {}};
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 480; ++x) {
            // The sum runs through all 256 alphas along a row. Each colour is a share of alpha and
            // never above it, as premultiplied texels require, and blue changes from row to row so
            // that a shift or flip by rows shows. The sticker has the canvas's size, so no scaling
            // blurs the comparison.
            int alpha = (x + 3 * y) % 256;
            sticker.rgba.insert(sticker.rgba.end(), {std::uint8_t(alpha * 3 / 4), std::uint8_t(alpha / 3),
                                                     std::uint8_t(alpha * (y % 2)), std::uint8_t(alpha)});
        }
    GLSize size;
    auto pixels = stickerBlend(base, sticker, &size);
    EXPECT_EQ(size, (GLSize{480, 640}));
    expectPixels(pixels, platform::gltest::sourceOverOnCpu(CpuImage(base), CpuImage(sticker), 0.1).bytes(), 1,
                 "sticker blend");
}

TEST_F(StickerBlendTest, StickerTexelsAtOrBelowATenthOfAlphaLeaveTheFrameAlone) {
    struct Row {
        std::uint8_t alpha;
        bool blends;
    };
    // The limit of 0.1 is 25.5 levels, so 25 is the last alpha left out and 26 the first that
    // blends. At 26 red becomes 206 instead of 200, clearly beyond the tolerance.
    const Row rows[] = {{0, false}, {25, false}, {26, true}, {128, true}, {255, true}};
    for (const auto& row : rows) {
        GLSize size;
        auto pixels = stickerBlend(solidPicture({4, 4}, 200, 100, 50, 255),
                                   solidPicture({4, 4}, row.alpha, 0, 0, row.alpha), &size);
        double a = row.alpha / 255.0;
        // Red is already premultiplied, so it is added whole and only the frame is weakened. At
        // alpha 128 red is 128 + 0.498 * 200, about 228, green about 50 and blue about 25.
        auto expected = row.blends ? solidPicture(size, std::uint8_t(std::lround(row.alpha + (1 - a) * 200)),
                                                  std::uint8_t(std::lround((1 - a) * 100)),
                                                  std::uint8_t(std::lround((1 - a) * 50)), 255)
                                   : solidPicture(size, 200, 100, 50, 255);
        expectPixels(pixels, expected.rgba, 1, "alpha " + std::to_string(row.alpha));
    }
}

TEST_F(EffectsTest, TheBlendKeepsDrawingFramesOverAStickerDeliveredOnce) {
    auto blend = made(Filter::make<VQOverlayBlendFilter>(context));
    auto still = picture(solidPicture({4, 4}, 255, 0, 0, 255));
    auto camera = std::make_shared<platform::gltest::FrameSender>(context);
    auto out = reader();
    std::vector<platform::FrameTime> times;
    // Collects the time of each picture that leaves the blend, so a dropped or doubled frame
    // shows, as does a time taken from the sticker rather than the camera.
    out->setFrameHandler([&](const auto&, GLSize, platform::FrameTime time) { times.push_back(time); });
    camera->addTarget(blend);
    still->addTarget(blend);
    blend->addTarget(out);
    still->processImage();
    auto frame = upload(solidPicture({6, 8}, 0, 0, 255, 255));
    for (double time : {0.5, 1.0, 1.5}) camera->send(frame, time);
    // The same frame is sent three times, so the test gives up its hold only after the last send.
    frame->unlock();
    EXPECT_EQ(times, (std::vector<platform::FrameTime>{0.5, 1.0, 1.5}));
    // The opaque red sticker hides the blue frame completely, so the result must be exact; any
    // blue would mean that the sticker was lost after the first frame.
    expectPixels(out->lastPixels(), solidPicture({480, 640}, 255, 0, 0, 255).rgba, 0, "the sticker over each frame");
}

// ---- the colour edges ---------------------------------------------------------------------

TEST_F(EffectsTest, ColourEdgesAreEachChannelsPrewittGradientOnAnOpaqueCopy) {
    auto filter = made(Filter::make<VQColorEdgeFilter>(context));
    auto source = testPicture({12, 20});
    // A source alpha of 90 makes the opaque output visible: if alpha were passed through, each
    // texel would differ.
    for (std::size_t i = 3; i < source.rgba.size(); i += 4) source.rgba[i] = 90;
    expectPixels(render(source, {filter}), colourEdgesOnCpu(CpuImage(source)).bytes(), 1, "colour edges");
    // Read only after drawing, since the step is derived from the size that comes with a frame.
    EXPECT_FLOAT_EQ(filter->texelWidth(), 1.0f / 12);
    EXPECT_FLOAT_EQ(filter->texelHeight(), 1.0f / 20);
}

TEST_F(EffectsTest, AHandSetEdgeStepHoldsAgainstLaterFrameSizes) {
    auto filter = made(Filter::make<VQColorEdgeFilter>(context));
    EXPECT_FALSE(filter->sizeOverridden());
    filter->setTexelWidth(0);
    filter->setTexelHeight(0);
    EXPECT_TRUE(filter->sizeOverridden());
    // A step of zero reads the texel itself everywhere: no gradient at all.
    expectPixels(render(testPicture({9, 7}), {filter}), solidPicture({9, 7}, 0, 0, 0, 255).rgba, 0, "no edges");
    // The frame was 9 texels wide, so a step derived from its size would be 1/9 here.
    EXPECT_EQ(filter->texelWidth(), 0.0f);
}

// Half a texel sideways lands between two texels: the taps must be filtered, not snapped.
TEST_F(EffectsTest, AHandSetHalfTexelStepSamplesBetweenTexels) {
    auto filter = made(Filter::make<VQColorEdgeFilter>(context));
    auto source = testPicture({12, 20});
    filter->setTexelWidth(0.5f / 12);
    filter->setTexelHeight(0);
    // Every row tap is the same texel, so only the horizontal gradient is left: three times
    // the difference of the two half-way samples.
    CpuImage in(source);
    // With neighbours 40, 60 and 100 the right sample is 80 and the left 50; their difference of
    // 30 is tripled to 90.
    auto expected = platform::gltest::perTexel(in, [&in](const CpuColor&, double u, double v) {
        auto right = in.bilinear(u + 0.5 / 12, v), left = in.bilinear(u - 0.5 / 12, v);
        CpuColor out{0, 0, 0, 1};
        for (int c = 0; c < 3; ++c) out[c] = 3 * std::abs(right[c] - left[c]);
        return out;
    });
    // Each tap's rounding is tripled along with the difference, so this comparison allows 2 levels
    // instead of 1.
    expectPixels(render(source, {filter}), expected.bytes(), 2, "half-texel taps");
}

// ---- the colour key -----------------------------------------------------------------------

TEST_F(EffectsTest, TheColourKeyGreysWhatLiesNearTheKeyInChroma) {
    // The default key itself is checked only through the picture, against the key given to the CPU
    // maths.
    auto filter = made(Filter::make<VQRedOnlyFilter>(context));
    EXPECT_FLOAT_EQ(filter->thresholdSensitivity(), 0.484674f);
    EXPECT_FLOAT_EQ(filter->smoothing(), 0.1f);
    auto source = testPicture({12, 20});
    expectPixels(render(source, {filter}), colourKeyOnCpu(CpuImage(source), 0.484674, 0.1, {0.3, 1.0, 1.0}).bytes(), 1,
                 "default key");
    // A red key with a tight threshold: the reds turn grey, the rest stays.
    filter->setColorToReplaceRed(1, 0, 0);
    // These setters follow a finished drawing, so the second render also shows that changed values
    // reach the next frame.
    filter->setThresholdSensitivity(0.2f);
    filter->setSmoothing(0.05f);
    EXPECT_EQ(filter->colorToReplace(), (std::array<float, 3>{1, 0, 0}));
    auto reds = render(source, {filter});
    expectPixels(reds, colourKeyOnCpu(CpuImage(source), 0.2, 0.05, {1, 0, 0}).bytes(), 1, "red key");
}

}  // namespace
}  // namespace tavo::testing
