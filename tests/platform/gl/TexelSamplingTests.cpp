/*
 * Checks when a texture read lands exactly on texels, so that nearest filtering can stand in for
 * the texture's own without changing the picture. That takes two things, tested apart: the shader
 * text must pass the coordinate through unchanged, and the coordinates and sizes must map one
 * texel to one pixel. The last test draws the same reads with a shader that qualifies and one that
 * does not, and compares the bytes. Where the analysis cannot be sure, the expected answer is
 * false, which costs no correctness because filtered reads remain right.
 */
#include "platform/gl/TexelSampling.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "platform/gl/TwoInputFilter.h"
#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {
namespace {

// One question to the analysis: does the fragment shader read this sampler only at the coordinate
// that the vertex shader takes unchanged from this attribute? The last field is the expected
// answer.
struct ShaderCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* sampler;
    const char* attribute;
    bool passed;
};

// Only half of the texture's width and height is spread over the target, although the fragment
// shader's read looks unchanged.
const char* kScaledVertex = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy * 0.5;
}
)";

// The coordinate is untouched, but the quad shrinks to half its width and height, so texels and
// pixels no longer match one to one.
const char* kMovedVertex = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = position * 0.5;
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

// The passthrough's reads, but through a local: the same picture, always with the texture's filters.
const char* kLocalCoordinate = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    vec2 at = textureCoordinate;
    gl_FragColor = texture2D(inputImageTexture, at);
}
)";

// The offset is a fraction of the texture and not a whole number of texels at every size, so the
// read can fall between texels.
const char* kOffsetCoordinate = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate + vec2(0.1)); }
)";

// The read does happen at the unchanged coordinate, but inside fetch it is written with parameter
// names. The analysis is not expected to follow calls, so the answer is false.
const char* kHelperFunction = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
vec4 fetch(sampler2D s, vec2 at) { return texture2D(s, at); }
void main() { gl_FragColor = fetch(inputImageTexture, textureCoordinate); }
)";

// The text of the read is the same as in the passthrough, yet the macro halves the coordinate.
// Matching text alone would be fooled here.
const char* kMacro = R"(
precision highp float;
#define textureCoordinate (textureCoordinateIn * 0.5)
varying vec2 textureCoordinateIn;
uniform sampler2D inputImageTexture;
void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate); }
)";

// Again the read looks like the passthrough's, but the shader's own function halves the
// coordinate.
const char* kOwnTexture2D = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
vec4 texture2D(sampler2D s, vec2 at) { return texture2DLod(s, at * 0.5, 0.0); }
void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate); }
)";

// Both comments contain reads that would spoil the answer if they counted. The real read also has
// spaces inside the brackets and a swizzle after them, and neither changes where it samples.
const char* kCommentedRead = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
// texture2D(inputImageTexture, elsewhere) is not read
/* nor texture2D(inputImageTexture, textureCoordinate * 2.0) */
void main() { gl_FragColor = texture2D( inputImageTexture , textureCoordinate ).bgra; }
)";

// Each sampler must be matched with its own coordinate: the second one is read here at the first
// input's varying, which the second attribute does not feed.
const char* kSecondInputAtFirstCoordinate = R"(
precision highp float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * texture2D(inputImageTexture2, textureCoordinate);
}
)";

// The counterpart that passes, with the second sampler read at the second varying.
const char* kSecondInput = R"(
precision highp float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * texture2D(inputImageTexture2, textureCoordinate2);
}
)";

class SamplingAnalysisTest : public ::testing::TestWithParam<ShaderCase> {};

TEST_P(SamplingAnalysisTest, OnlyUnchangedCoordinatesCountAsTexelForTexel) {
    const auto& c = GetParam();
    EXPECT_EQ(samplesAtPassedCoordinate(c.vertex, c.fragment, c.sampler, c.attribute), c.passed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shaders, SamplingAnalysisTest,
    ::testing::Values(ShaderCase{"passthrough", Filter::kVertexShader, Filter::kPassthroughFragmentShader,
                                 "inputImageTexture", "inputTextureCoordinate", true},
                      ShaderCase{"red-blue swap", Filter::kVertexShader, PixelReader::kRedBlueSwapFragmentShader,
                                 "inputImageTexture", "inputTextureCoordinate", true},
                      ShaderCase{"comments ignored", Filter::kVertexShader, kCommentedRead, "inputImageTexture",
                                 "inputTextureCoordinate", true},
                      ShaderCase{"another attribute", Filter::kVertexShader, Filter::kPassthroughFragmentShader,
                                 "inputImageTexture", "inputTextureCoordinate2", false},
                      ShaderCase{"scaled in the vertex shader", kScaledVertex, Filter::kPassthroughFragmentShader,
                                 "inputImageTexture", "inputTextureCoordinate", false},
                      ShaderCase{"position moved", kMovedVertex, Filter::kPassthroughFragmentShader,
                                 "inputImageTexture", "inputTextureCoordinate", false},
                      ShaderCase{"through a local", Filter::kVertexShader, kLocalCoordinate, "inputImageTexture",
                                 "inputTextureCoordinate", false},
                      ShaderCase{"offset", Filter::kVertexShader, kOffsetCoordinate, "inputImageTexture",
                                 "inputTextureCoordinate", false},
                      ShaderCase{"helper function", Filter::kVertexShader, kHelperFunction, "inputImageTexture",
                                 "inputTextureCoordinate", false},
                      ShaderCase{"macro", Filter::kVertexShader, kMacro, "inputImageTexture", "inputTextureCoordinate",
                                 false},
                      ShaderCase{"its own texture2D", Filter::kVertexShader, kOwnTexture2D, "inputImageTexture",
                                 "inputTextureCoordinate", false},
                      ShaderCase{"second input", TwoInputFilter::kTwoInputVertexShader, kSecondInput,
                                 "inputImageTexture2", "inputTextureCoordinate2", true},
                      ShaderCase{"second input at the first's coordinate", TwoInputFilter::kTwoInputVertexShader,
                                 kSecondInputAtFirstCoordinate, "inputImageTexture2", "inputTextureCoordinate2", false},
                      ShaderCase{"sampler never read", Filter::kVertexShader, Filter::kPassthroughFragmentShader,
                                 "inputImageTexture2", "inputTextureCoordinate2", false}),
    [](const auto& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "red-blue swap" becomes
        // red_blue_swap. The cast to unsigned char is needed because isalnum is undefined for
        // negative values.
        for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(TexelMappingTest, TurnsAndFlipsAtTheTurnedSizeMapTexelToTexel) {
    // Unequal sides separate the quarter turns, which need a 3x5 target, from the codes that keep
    // 5x3.
    GLSize input{5, 3};
    for (int code = 0; code < 8; ++code) {
        auto rotation = static_cast<ImageRotation>(code);
        const auto& coordinates = textureCoordinatesFor(rotation);
        EXPECT_TRUE(mapsTexelToTexel(coordinates, input, rotatedSize(input, rotation))) << "rotation " << code;
        EXPECT_FALSE(mapsTexelToTexel(coordinates, input, {10, 6})) << "rotation " << code << " scaled up";
        // A 5x5 target agrees with the turned size on one side only: the width for 5x3, the height
        // for 3x5. Both sides have to match.
        EXPECT_FALSE(mapsTexelToTexel(coordinates, input, {input.width, input.width})) << "rotation " << code;
    }
    // The y coordinates run from 0.25 to 1, so 2.25 of the 3 rows are stretched over the full
    // height even though the sizes are equal.
    TextureCoordinates cropped = {0, 0.25f, 1, 0.25f, 0, 1, 1, 1};
    EXPECT_FALSE(mapsTexelToTexel(cropped, input, input));
    // The fourth corner is (0, 0) where a whole rectangle would have (1, 1), so the coordinates do
    // not describe a turn or a flip.
    TextureCoordinates bent = {0, 0, 1, 0, 0, 1, 0, 0};
    EXPECT_FALSE(mapsTexelToTexel(bent, input, input));
}

class TexelSamplingTest : public PipelineTest, public ::testing::WithParamInterface<int> {};

// The same reads by a stage that may switch to nearest filtering and by one that never does,
// from one source: at the same size the bytes match exactly, and a scaled pass drawn right after
// a texel-for-texel one still gets the texture's own smoothing.
TEST_P(TexelSamplingTest, NearestReadsDrawExactlyWhatFilteredReadsDraw) {
    auto rotation = static_cast<ImageRotation>(GetParam());
    auto head = picture(gradientPicture({7, 5}));
    auto fast = *Filter::make<Filter>(context, Filter::kPassthroughFragmentShader);
    auto filtered = *Filter::make<Filter>(context, kLocalCoordinate);
    auto scaledFast = *Filter::make<Filter>(context, Filter::kPassthroughFragmentShader);
    auto scaledFiltered = *Filter::make<Filter>(context, kLocalCoordinate);
    std::vector<std::shared_ptr<PixelReader>> readers;
    // The order carries meaning: scaledFast comes right after fast on the same source texture, so
    // a nearest setting left behind by the first would show in the second. It also fixes the
    // reader indices, 0 and 1 for the fast pair and 2 and 3 for the filtered one.
    for (const auto& stage : {fast, scaledFast, filtered, scaledFiltered}) {
        head->addTarget(stage);
        context->sync([&] { stage->setInputRotation(rotation, 0); });
        readers.push_back(reader());
        stage->addTarget(readers.back());
    }
    // Neither side is a whole multiple of the 7x5 source or of its turned size, so many pixels
    // fall between texels.
    scaledFast->forceProcessingAtSize({17, 11});
    scaledFiltered->forceProcessingAtSize({17, 11});
    head->processImage();
    expectPixels(readers[0]->lastPixels(), readers[2]->lastPixels(), 0, "same size");
    auto scaled = readers[1]->lastPixels();
    expectPixels(scaled, readers[3]->lastPixels(), 0, "scaled");
    // Smoothing shows as levels between the picture's own: the scaled picture has more of them.
    std::set<std::uint8_t> reds, scaledReds;
    auto original = readers[0]->lastPixels();
    for (std::size_t i = 0; i < original.size(); i += 4) reds.insert(original[i]);
    for (std::size_t i = 0; i < scaled.size(); i += 4) scaledReds.insert(scaled[i]);
    // Nearest reads can only repeat reds that are already in the picture, so more distinct values
    // mean that smoothing took place. This catches the case where both scaled stages lost it and
    // still agree with each other.
    EXPECT_GT(scaledReds.size(), reds.size());
}

// The end of the range is exclusive, so the codes 0 to 7 run, the same eight as in the mapping
// test.
INSTANTIATE_TEST_SUITE_P(Codes, TexelSamplingTest, ::testing::Range(0, 8));

}  // namespace
}  // namespace platform::gltest
