/*
 * Draws a small picture through a filter chain into a preview target and compares what the view
 * ends up showing with the expected pixels. The target feeds the view's frame inlet, and the view
 * takes a frame up on the main run loop, so a test processes the head picture first and then runs
 * that loop before reading the layer. The loop is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/gl/PreviewTarget.h"
#include "platform/graphics/Image.h"
#include "tests/platform/gl/GLTestSupport.h"

namespace platform::gltest {
namespace {

class PreviewTargetTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        RunLoop::main().reset();
        view = make<PreviewView>(Rect{0, 0, 90, 120});
        auto made = Filter::make<PreviewTarget>(context, view->frameInlet());
        ASSERT_TRUE(made) << made.error().description();
        target = *made;
    }
    void TearDown() override {
        target.reset();
        RunLoop::main().reset();
        PipelineTest::TearDown();
    }
    // The frame the view shows once the main loop has taken it, as RGBA bytes.
    Picture shown(GLSize expectedSize) {
        EXPECT_TRUE(RunLoop::main().runUntil([&] {
            // The frame size doubles as the sign of arrival; a failed wait is recorded but does
            // not stop the function.
            return view->frameSize() == Size{double(expectedSize.width), double(expectedSize.height)};
        }));
        Picture picture{expectedSize, {}};
        const auto& image = view->layer()->contents();
        // Without an image the picture keeps its size but has no bytes, so the comparison fails
        // instead of a null being dereferenced.
        if (!image) return picture;
        for (int y = 0; y < expectedSize.height; ++y)
            for (int x = 0; x < expectedSize.width; ++x) {
                platform::Color c = image->pixel(x, y);
                for (double channel : {c.red, c.green, c.blue, c.alpha})
                    picture.rgba.push_back(std::uint8_t(std::lround(channel * 255)));
            }
        return picture;
    }

    std::shared_ptr<PreviewView> view;
    std::shared_ptr<PreviewTarget> target;
};

TEST_F(PreviewTargetTest, TheChainsFramesReachTheViewAsTheyAre) {
    auto source = gradientPicture({6, 4});
    auto head = picture(source);
    head->addTarget(target);
    head->processImage();
    expectPixels(shown({6, 4}).rgba, source.rgba, 1, "preview");
}

TEST_F(PreviewTargetTest, OnlyTheOwnersRotationTurnsThePictureNotTheChains) {
    auto source = gradientPicture({6, 4});
    auto head = picture(source);
    head->addTarget(target);
    // Either turn makes 4x6 out of 6x4, so the size cannot tell which one was applied; the pixels
    // can.
    context->sync([&] { target->setInputRotation(ImageRotation::RotateRight, 0); });
    target->setDisplayRotation(ImageRotation::RotateLeft);
    head->processImage();
    expectPixels(shown({4, 6}).rgba, rotateOnCpu(source, ImageRotation::RotateLeft).rgba, 1, "turned by the owner");
}

}  // namespace
}  // namespace platform::gltest
