#include <thread>

#include "platform/media/FrameSink.h"
#include "platform/media/PlayerLayer.h"
#include "tests/platform/media/MediaTestCase.h"

namespace platform::testing {
namespace {

class LayerTest : public MediaTestCase {};

TEST(PlayerLayerGeometry, AspectFitCentresTheWholePicture) {
    struct Case {
        double width, height;
        Rect bounds, expected;
    };
    const Case cases[] = {
        {320, 240, {0, 0, 320, 180}, {40, 0, 240, 180}},      // wider box: bars left and right
        {640, 360, {0, 0, 320, 480}, {0, 150, 320, 180}},     // taller box: bars above and below
        {1280, 720, {10, 20, 320, 180}, {10, 20, 320, 180}},  // same shape, offset box
        {240, 320, {0, 0, 568, 320}, {164, 0, 240, 320}},     // portrait movie in landscape
        {320, 240, {0, 0, 0, 0}, {}},                         // no room
    };
    for (const auto& c : cases) {
        Rect placed = Layer::contentsRect(Size{c.width, c.height}, c.bounds, ContentsGravity::ResizeAspect);
        if (c.expected.size.width == 0) {
            EXPECT_TRUE(placed.size.width <= 0 || placed.size.height <= 0) << c.width << "x" << c.height;
        } else {
            EXPECT_EQ(placed, c.expected) << c.width << "x" << c.height;
        }
    }
}

TEST(PlayerLayerPicture, FramePixelsBecomeThePictureWithoutACopy) {
    VideoFrame frame;
    frame.width = 2, frame.height = 1, frame.stride = 8;
    // Premultiplied BGRA: an opaque red pixel, then an opaque blue one.
    frame.buffer =
        std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255});
    auto image = PlayerLayer::imageFromFrame(frame);
    ASSERT_TRUE(image);
    frame.buffer.reset();  // the picture keeps the pixels alive on its own
    EXPECT_EQ(image->pixelWidth(), 2);
    EXPECT_GT(image->pixel(0, 0).red, 0.99);
    EXPECT_GT(image->pixel(1, 0).blue, 0.99);
    EXPECT_FALSE(PlayerLayer::imageFromFrame(VideoFrame{}));
}

TEST_F(LayerTest, FramesFromAnotherThreadReachTheMainThreadCoalesced) {
    auto sink = FrameSink::create();
    int notices = 0;
    auto watching = sink->observe([&] { ++notices; });
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i) {
            VideoFrame frame;
            frame.width = 2, frame.height = 1, frame.stride = 8;
            frame.presentationTime = i / 25.0;
            frame.buffer = std::make_shared<std::vector<std::uint8_t>>(8, static_cast<std::uint8_t>(i));
            sink->present(frame);
        }
    });
    producer.join();
    EXPECT_EQ(notices, 0);  // nothing runs until the main loop turns
    RunLoop::main().drain();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(sink->presentedCount(), 50u);
    EXPECT_NEAR(sink->latestFrame().presentationTime, 49 / 25.0, 1e-9);
}

TEST_F(LayerTest, LayerShowsTheDuePictureOfItsPlayer) {
    auto item = PlayerItem::playerItemWithURL("file://" + inHome(clipFile()).string());
    // The item comes after the layer looks: a local clip can be open and decoded on the
    // player's warm threads before a busy main thread gets to look.
    auto player = QueuePlayer::queuePlayerWithItems({});
    auto layer = PlayerLayer::playerLayerWithPlayer(player);
    layer->setBounds({0, 0, 320, 180});
    int redraws = 0;
    layer->setFrameHandler([&] { ++redraws; });
    EXPECT_TRUE(layer->currentFrame().empty());
    EXPECT_EQ(layer->videoRect(), Rect{});
    player->insertItem(item);

    // Paused, the first picture shows once the item is ready.
    ASSERT_TRUE(waitFor([&] { return !layer->currentFrame().empty(); }));
    RunLoop::main().drain();  // the notice of the picture is posted to this turn's end
    EXPECT_GE(redraws, 1);
    EXPECT_EQ(layer->currentFrame().width, 320);
    EXPECT_EQ(layer->videoRect(), (Rect{{40, 0}, {240, 180}}));
    ASSERT_TRUE(layer->contents());
    EXPECT_EQ(layer->contents()->pixelWidth(), 320);
}

}  // namespace
}  // namespace platform::testing
