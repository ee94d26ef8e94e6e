// The camera preview: it turns the picture only by its owner's rotation, never by the one
// the chain passes, and places it by its fill mode; read back from the picture it shows.

#include <gtest/gtest.h>

#include "app/recording/VexoView.h"
#include "platform/gl/PictureSource.h"
#include "platform/graphics/Image.h"
#include "tests/app/recording/RecordingTestWorld.h"

namespace tavo::testing {
namespace {

using platform::ImageRotation;
using platform::PreviewFillMode;

class PreviewTest : public RecordingTest {
protected:
    // A 64 × 48 picture, red in its top-left quarter and blue elsewhere.
    std::shared_ptr<platform::PictureSource> markedPicture() {
        std::vector<std::uint8_t> rgba(64 * 48 * 4);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                auto* pixel = &rgba[(y * 64 + x) * 4];
                bool marked = x < 32 && y < 24;
                pixel[0] = marked ? 255 : 0, pixel[1] = 0, pixel[2] = marked ? 0 : 255, pixel[3] = 255;
            }
        return *platform::PictureSource::make(platform::ProcessingContext::shared(), {64, 48}, rgba);
    }

    // Sends the picture through and waits for the view to show it.
    std::shared_ptr<platform::Image> shown(platform::PictureSource& source, VexoView& view) {
        view.layer()->setContents(nullptr);
        source.processImage();
        EXPECT_TRUE(waitFor([&] { return view.layer()->contents() != nullptr; }));
        return view.layer()->contents();
    }

    static bool isRed(const platform::Color& color) { return color.red > 0.9 && color.blue < 0.1; }
};

TEST_F(PreviewTest, TheOwnersRotationTurnsThePictureAndTheChainsDoesNot) {
    auto parent = platform::make<platform::View>(platform::Rect{0, 0, 320, 568});
    auto view = platform::make<VexoView>(parent->bounds());
    parent->addSubview(view);
    auto source = markedPicture();
    source->addTarget(view);

    auto upright = shown(*source, *view);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->pixelWidth(), 64);
    EXPECT_TRUE(isRed(upright->pixel(2, 2)));

    // The chain asks for a half turn: the view does not listen.
    view->setInputRotation(ImageRotation::Rotate180, 0);
    EXPECT_EQ(view->inputRotation(), ImageRotation::None);
    auto stillUpright = shown(*source, *view);
    EXPECT_TRUE(isRed(stillUpright->pixel(2, 2)));

    // Its owner turns it left: 48 × 64, the marked quarter now at the bottom left.
    view->setInputRotation(ImageRotation::RotateLeft);
    EXPECT_EQ(view->inputImageSize(), (platform::GLSize{48, 64}));
    auto turned = shown(*source, *view);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->pixelWidth(), 48);
    EXPECT_TRUE(isRed(turned->pixel(2, 61)));
    EXPECT_FALSE(isRed(turned->pixel(45, 2)));
}

struct GeometryRow {
    PreviewFillMode mode;
    platform::GLSize input;
    ImageRotation rotation;
    float scaleX;
    float scaleY;
};

TEST_F(PreviewTest, TheFillModePlacesThePictureAsTheScreenShowsIt) {
    // On the full 320 × 568 screen.
    const GeometryRow rows[] = {
        {PreviewFillMode::Stretch, {480, 640}, ImageRotation::None, 1, 1},
        {PreviewFillMode::Fit, {480, 640}, ImageRotation::None, 1, 0.751174f},
        {PreviewFillMode::Fill, {480, 640}, ImageRotation::None, 1.33125f, 1},
        {PreviewFillMode::Fit, {640, 480}, ImageRotation::None, 1, 0.422535f},
        {PreviewFillMode::Fill, {640, 480}, ImageRotation::None, 2.366667f, 1},
        // A 640 × 480 input turned left is a 480 × 640 picture.
        {PreviewFillMode::Fit, {640, 480}, ImageRotation::RotateLeft, 1, 0.751174f},
    };
    auto parent = platform::make<platform::View>(platform::Rect{0, 0, 320, 568});
    for (const auto& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(int(row.mode)) + " input " + std::to_string(row.input.width) + "x" +
                     std::to_string(row.input.height));
        auto view = platform::make<VexoView>(parent->bounds());
        parent->addSubview(view);
        view->setFillMode(row.mode);
        view->setInputRotation(row.rotation);
        view->setInputSize(row.input, 0);
        auto vertices = view->imageVertices();
        EXPECT_NEAR(vertices[2], row.scaleX, 1e-4);
        EXPECT_NEAR(vertices[7], row.scaleY, 1e-4);
        EXPECT_FLOAT_EQ(vertices[0], -vertices[2]);
        EXPECT_FLOAT_EQ(vertices[1], -vertices[7]);

        // Where the shown picture lies agrees: the scale is its size over the view's.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(row.input.width) * row.input.height * 4, 255);
        auto source = *platform::PictureSource::make(platform::ProcessingContext::shared(), row.input, rgba);
        source->addTarget(view);
        ASSERT_TRUE(shown(*source, *view));
        auto rect = view->frameRect();
        EXPECT_NEAR(rect.width() / 320, row.scaleX, 0.01);
        EXPECT_NEAR(rect.height() / 568, row.scaleY, 0.01);
        view->removeFromSuperview();
    }
}

TEST_F(PreviewTest, TheSizeInPixelsFollowsTheFrameAtTheScreensScale) {
    auto view = platform::make<VexoView>(platform::Rect{0, 0, 320, 568});
    EXPECT_EQ(view->sizeInPixels().width, 640);
    EXPECT_EQ(view->sizeInPixels().height, 1136);
    view->setInputSize({480, 640}, 0);
    view->setFillMode(PreviewFillMode::Fit);
    view->setFrame({0, 80, 320, 320});  // the short clips' square
    EXPECT_EQ(view->sizeInPixels().height, 640);
    EXPECT_NEAR(view->imageVertices()[2], 0.75, 1e-4);
    EXPECT_NEAR(view->imageVertices()[7], 1, 1e-4);
}

}  // namespace
}  // namespace tavo::testing
