/*
 * Checks the joining of several fragment shaders into one, and the test for whether a stage uses
 * its coordinate for anything but reading its input. Small GLSL sources are put together as
 * strings and the result is searched as text, so these tests need no GL context. The composer
 * gives each stage a numbered prefix and turns a later stage's input read into a call to the
 * output function of the stage before it. Sources that do not fit this pattern must give a result
 * that tests as false.
 */
#include <gtest/gtest.h>

#include "platform/gl/ShaderComposition.h"

namespace platform {
namespace {

// The first stage reads a real texture, so its sampler stays in the joined shader, as
// s0_pictureTexture.
const char* kSource = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D pictureTexture;
void main() { gl_FragColor = texture2D(pictureTexture, textureCoordinate); }
)";

// A stage reading its input as `read` does, around otherwise plain code.
std::string stageReading(const std::string& read, const std::string& extra = "") {
    // The extra text lands at global scope ahead of main, where a uniform, varying, macro or
    // function may stand. The read becomes the whole initialiser, so it can carry arithmetic or a
    // swizzle.
    return "precision mediump float;\nvarying vec2 textureCoordinate;\nuniform sampler2D inputImageTexture;\n" + extra +
           "void main() {\n    vec4 colour = " + read + ";\n    gl_FragColor = colour;\n}\n";
}

TEST(ShaderCompositionTest, EachStageKeepsItsOwnNamesAndReadsThePreviousStagesColour) {
    auto filter = stageReading("texture2D(inputImageTexture, textureCoordinate) * gain", "uniform float gain;\n");
    // Passing the same filter twice makes both copies declare gain and main, which would clash in
    // one source without prefixes. Stage 1 takes its colour from t0_output() and stage 2 from
    // t1_output().
    auto composed = composeFragmentShaders({kSource, filter, filter});
    ASSERT_TRUE(composed);
    // Each stage's uniforms under its own prefix, so equal names in two stages stay apart.
    for (const char* name : {"s0_pictureTexture", "s1_gain", "s2_gain", "void s1_main()", "t0_output()", "t1_output()"})
        EXPECT_NE(composed->find(name), std::string::npos) << name << " in\n" << *composed;
    // A stage after the first has no texture of its own to sample, so its read must be gone under
    // both the plain and the prefixed name.
    EXPECT_EQ(composed->find("texture2D(inputImageTexture"), std::string::npos);
    EXPECT_EQ(composed->find("texture2D(s1_inputImageTexture"), std::string::npos);
    // The varying is declared once and keeps its name; swizzles keep theirs.
    EXPECT_EQ(composed->find("varying"), composed->rfind("varying"));
    EXPECT_EQ(composed->find("s0_textureCoordinate"), std::string::npos);
    // Just the texture2D call is replaced, so a swizzle behind it ends up on the new call.
    EXPECT_NE(composeFragmentShaders({kSource, stageReading("texture2D(inputImageTexture, textureCoordinate).bgra")})
                  ->find("t0_output().bgra"),
              std::string::npos);
}

// What cannot be rewritten safely is left to separate passes.
TEST(ShaderCompositionTest, ShadersBeyondARewriteAreRefused) {
    struct Case {
        const char* name;
        std::string stage;
    };
    const Case cases[] = {
        {"the input read at a computed coordinate",
         stageReading("texture2D(inputImageTexture, textureCoordinate * 0.5)")},
        {"the input read at another varying",
         stageReading("texture2D(inputImageTexture, otherCoordinate)", "varying vec2 otherCoordinate;\n")},
        {"the input handed to a function", stageReading("sampleAt(inputImageTexture)",
                                                        "vec4 sampleAt(sampler2D s) { return texture2D(s, "
                                                        "textureCoordinate); }\n")},
        {"a macro", stageReading("texture2D(inputImageTexture, textureCoordinate)", "#define GAIN 2.0\n")},
        {"a structure",
         stageReading("texture2D(inputImageTexture, textureCoordinate)", "struct Gain { float value; };\n")},
        {"a texture2D of its own", stageReading("texture2D(inputImageTexture, textureCoordinate)",
                                                "vec4 texture2D(sampler2D s, vec2 c) { return vec4(1.0); }\n")},
        {"another built-in output",
         "precision mediump float;\nvarying vec2 textureCoordinate;\n"
         "uniform sampler2D inputImageTexture;\nvoid main() { gl_FragData[0] = "
         "texture2D(inputImageTexture, textureCoordinate); }\n"},
    };
    // The source in front is one that composes in the test above, so a refusal comes from the
    // stage under test.
    for (const auto& c : cases) EXPECT_FALSE(composeFragmentShaders({kSource, c.stage})) << c.name;
    // An empty list has no stage to give a colour and is refused too.
    EXPECT_FALSE(composeFragmentShaders({}));
}

// After a turned first stage, a stage folds only if where a pixel is does not matter to it.
TEST(ShaderCompositionTest, AStageThatUsesTheCoordinateBeyondItsInputIsToldApart) {
    struct Case {
        const char* name;
        std::string stage;
        bool onlyAsInput;
    };
    const Case cases[] = {
        {"a colour filter", stageReading("texture2D(inputImageTexture, textureCoordinate)"), true},
        {"the input read twice",
         stageReading("texture2D(inputImageTexture, textureCoordinate) * 0.5 + "
                      "texture2D(inputImageTexture, textureCoordinate) * 0.5"),
         true},
        {"a darkening by the distance to the centre",
         stageReading("texture2D(inputImageTexture, textureCoordinate) * (1.0 - distance(textureCoordinate, "
                      "vec2(0.5)))"),
         false},
        {"the input read at the coordinate's mirror",
         stageReading("texture2D(inputImageTexture, textureCoordinate.yx)"), false},
        {"a macro", stageReading("texture2D(inputImageTexture, textureCoordinate)", "#define GAIN 2.0\n"), false},
    };
    // The macro case reads its input at the plain coordinate and still expects false: a macro can
    // change what the names mean, so the answer leans to the cautious side.
    for (const auto& c : cases) EXPECT_EQ(readsCoordinateOnlyAsInput(c.stage), c.onlyAsInput) << c.name;
}

}  // namespace
}  // namespace platform
