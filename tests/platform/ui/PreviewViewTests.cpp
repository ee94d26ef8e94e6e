/*
 * Feeds raw RGBA frames to a PreviewView through its inlet, mostly from a second thread, and
 * checks the size, placement and pixels that result. A frame passes through two stages:
 * displayFrame accepts or refuses it on the calling thread, and the view takes it up when the main
 * run loop turns. The tests therefore join the producer first, then turn the loop, then look at
 * the view.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/PreviewView.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// A 64 × 48 frame in four upright bands, left to right: green, red, blue, white.
std::vector<std::uint8_t> bandedFrame(std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Each band is 16 pixels wide, so x / 16 gives 0 to 3 across the 64 columns.
            switch (x / 16) {
                case 0: rgba.insert(rgba.end(), {0, 255, 0, alpha}); break;
                case 1: rgba.insert(rgba.end(), {255, 0, 0, alpha}); break;
                case 2: rgba.insert(rgba.end(), {0, 0, 255, alpha}); break;
                default: rgba.insert(rgba.end(), {255, 255, 255, alpha}); break;
            }
        }
    return rgba;
}

class PreviewViewTest : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The view starts 40 points down the window, so its own coordinates differ from the
        // window's; at() adds the 40 back.
        preview = make<PreviewView>(Rect{0, 40, 320, 480});
        window->addSubview(preview);
    }
    // Hands a frame over from another thread, as the pipeline's queue does, and lets the
    // main loop show it.
    void deliver(const std::vector<std::uint8_t>& rgba, int width, int height) {
        auto inlet = preview->frameInlet();
        // The lambda borrows the caller's bytes and the inlet by reference, which holds because
        // the thread is joined before this method returns. Joining first also means the frame is
        // already waiting when the loop is drained.
        std::thread producer([&] { EXPECT_TRUE(inlet->displayFrame(rgba, width, height)); });
        producer.join();
        RunLoop::main().drain();
    }
    Color at(double x, double y) { return pixelAt(x, 40 + y); }

    std::shared_ptr<PreviewView> preview;
};

TEST_F(PreviewViewTest, EachFillModePlacesTheFrameAsItSays) {
    const Color green = Color::rgb(0, 1, 0), red = Color::rgb(1, 0, 0), blue = Color::rgb(0, 0, 1);
    const Color white = Color::whiteColor(), black = Color::black();
    struct Case {
        // The 64 × 48 frame meets a 320 × 480 view. Fit takes the smaller scale, 5, giving 320 ×
        // 240 with (480 - 240) / 2 = 120 above it. Fill takes the larger, 10, giving 640 × 480
        // starting at (320 - 640) / 2 = -160, so the 160-point red and blue bands meet at x = 160.
        PreviewFillMode mode;
        Rect frameRect;
        std::vector<std::pair<Point, Color>> pixels;  // in the view's points
    } cases[] = {
        {PreviewFillMode::Stretch,
         {0, 0, 320, 480},
         {{{40, 20}, green}, {{120, 240}, red}, {{200, 240}, blue}, {{280, 460}, white}}},
        // 4:3 into 2:3: full width, black bands above and below.
        {PreviewFillMode::Fit,
         {0, 120, 320, 240},
         {{{40, 20}, black}, {{40, 240}, green}, {{280, 240}, white}, {{40, 460}, black}}},
        // Full height: the outer bands fall outside the view.
        {PreviewFillMode::Fill,
         {-160, 0, 640, 480},
         {{{40, 20}, red}, {{150, 460}, red}, {{170, 240}, blue}, {{300, 20}, blue}}},
    };
    // Delivered once: each later change of mode must place the frame the view already holds.
    deliver(bandedFrame(), 64, 48);
    for (const auto& c : cases) {
        preview->setFillMode(c.mode);
        EXPECT_EQ(preview->frameRect(), c.frameRect) << int(c.mode);
        for (const auto& [point, expected] : c.pixels) {
            Color actual = at(point.x, point.y);
            EXPECT_TRUE(near(actual, expected)) << "mode " << int(c.mode) << " at " << point.x << "," << point.y;
        }
    }
}

TEST_F(PreviewViewTest, TheFitModeIsTheDefaultAndNothingShowsBeforeTheFirstFrame) {
    EXPECT_EQ(preview->fillMode(), PreviewFillMode::Fit);
    EXPECT_EQ(preview->frameSize(), Size{});
    EXPECT_TRUE(near(at(160, 240), Color::black()));
}

TEST_F(PreviewViewTest, AFrameHandedOverShowsOnlyOnceTheMainLoopTurns) {
    auto inlet = preview->frameInlet();
    std::thread producer([&] { inlet->displayFrame(bandedFrame(), 64, 48); });
    producer.join();
    EXPECT_EQ(preview->frameSize(), Size{});
    RunLoop::main().drain();
    EXPECT_EQ(preview->frameSize(), (Size{64, 48}));
}

TEST_F(PreviewViewTest, FramesFasterThanTheMainLoopAreDroppedForTheNewest) {
    auto inlet = preview->frameInlet();
    std::thread producer([&] {
        // Three square frames, each with side * side * 4 bytes, are handed over before the main
        // loop gets a turn; their different sides tell which one was kept.
        for (int side : {4, 8, 16}) inlet->displayFrame(std::vector<std::uint8_t>(side * side * 4, 255), side, side);
    });
    producer.join();
    ASSERT_TRUE(RunLoop::main().runOnce());
    EXPECT_EQ(preview->frameSize(), (Size{16, 16}));
    EXPECT_FALSE(RunLoop::main().runOnce()) << "one turn shows them all";
}

TEST_F(PreviewViewTest, ATranslucentFrameShowsTheBackgroundThrough) {
    preview->setFillMode(PreviewFillMode::Stretch);
    deliver(bandedFrame(128), 64, 48);
    // The red band's bytes are full red with alpha 128, so the colour is not premultiplied: 128 /
    // 255 of red over the black background gives about 0.5.
    EXPECT_TRUE(near(at(120, 240), Color::rgb(0.5, 0, 0)));
}

TEST_F(PreviewViewTest, AFrameWhoseBytesDoNotMatchItsSizeIsRefused) {
    // A good frame goes first, so the end of the test can show that the refused ones left it in
    // place.
    deliver(bandedFrame(), 64, 48);
    auto inlet = preview->frameInlet();
    struct Case {
        std::size_t bytes;
        // One byte short; an empty frame whose zero bytes do agree with its size; negative sides
        // whose product, -2 × -2 × 4 = 16, matches the byte count; and 12288 bytes where 48 × 48
        // needs 9216. Comparing the byte count alone would let the second and third through.
        int width, height;
    } cases[] = {{64 * 48 * 4 - 1, 64, 48}, {0, 0, 0}, {16, -2, -2}, {64 * 48 * 4, 48, 48}};
    for (const auto& c : cases)
        EXPECT_FALSE(inlet->displayFrame(std::vector<std::uint8_t>(c.bytes), c.width, c.height)) << c.bytes;
    RunLoop::main().drain();
    EXPECT_EQ(preview->frameSize(), (Size{64, 48}));
}

TEST_F(PreviewViewTest, AFrameForAViewAlreadyGoneIsDroppedQuietly) {
    auto inlet = preview->frameInlet();
    preview->removeFromSuperview();
    // Leaving the window and dropping the fixture's pointer releases the view while the inlet
    // lives on. Handing over still returns true, since the frame is well formed, and the drain
    // must cope without a view.
    preview.reset();
    EXPECT_TRUE(inlet->displayFrame(bandedFrame(), 64, 48));
    RunLoop::main().drain();
}

}  // namespace
}  // namespace platform::testing
