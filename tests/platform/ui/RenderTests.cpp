#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/FramePictures.h"
#include "platform/ui/FrameSurface.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestWorld.h"
#include "tests/support/RealTimeWait.h"

namespace platform::testing {
namespace {

using RenderTests = UiTestWorld;

// Every worker of a global queue kept busy until the end of the test, with more tasks
// than workers so that some stay waiting behind them.
class HeldQueue {
public:
    explicit HeldQueue(DispatchQueue& queue) : queue_(queue) {
        for (int i = 0; i < kHolds; ++i) {
            queue_.async([started = started_, release = release_] {
                started->signal();
                release->wait();
            });
        }
    }
    ~HeldQueue() {
        letGo();
        queue_.waitUntilIdle();
    }
    // True once a worker runs a hold and some holds are still waiting for a worker.
    bool isHeld() { return started_->tryWait(10) && queue_.pendingCount() > 0; }
    void letGo() {
        for (; holding_ > 0; --holding_) release_->signal();
    }

private:
    static constexpr int kHolds = 16;  // more than any global queue has workers
    DispatchQueue& queue_;
    std::shared_ptr<Semaphore> started_ = std::make_shared<Semaphore>();
    std::shared_ptr<Semaphore> release_ = std::make_shared<Semaphore>();
    int holding_ = kHolds;
};

TEST_F(RenderTests, DrawsBackgroundsClipsAndFades) {
    auto red = make<View>(Rect{10, 10, 100, 100});
    red->setBackgroundColor(Color::rgb(1, 0, 0));
    red->setClipsToBounds(true);
    auto blue = make<View>(Rect{50, 50, 100, 100});  // half outside its clipping parent
    blue->setBackgroundColor(Color::rgb(0, 0, 1));
    red->addSubview(blue);
    auto faded = make<View>(Rect{200, 10, 50, 50});
    faded->setBackgroundColor(Color::black());
    faded->setAlpha(0.5);
    auto hidden = make<View>(Rect{200, 100, 50, 50});
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    window->addSubview(red);
    window->addSubview(faded);
    window->addSubview(hidden);

    auto image = frame();
    struct Case {
        double x, y;
        Color expected;
    } cases[] = {
        {20, 20, Color::rgb(1, 0, 0)},    // parent
        {80, 80, Color::rgb(0, 0, 1)},    // child inside the parent
        {130, 80, Color::whiteColor()},   // child clipped away
        {225, 35, Color::white(0.5)},     // half-transparent black over white
        {225, 125, Color::whiteColor()},  // hidden
    };
    for (auto& c : cases)
        EXPECT_TRUE(near(image->pixel(int(c.x * 2), int(c.y * 2)), c.expected, 0.03)) << c.x << "," << c.y;
}

// Undecoded pictures (bundle files shown for the first time) are decoded before the frame
// is drawn, side by side with the global queue's workers; a hidden view's stays undecoded.
class FramePicturesTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        UiTestWorld::TearDown();
    }
    // Image views of lazily decoded pictures in a column, each a colour of its own.
    std::vector<std::shared_ptr<ImageView>> pictures(int count) {
        std::vector<std::shared_ptr<ImageView>> views;
        for (int i = 0; i < count; ++i) {
            const auto file = folder / ("p" + std::to_string(i) + ".png");
            const Bytes png = Image::filled({8, 8}, 1, Color::rgb(0, 0.1 * i, 1))->pngData();
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
            auto view = make<ImageView>(Rect{0, 10.0 * i, 8, 8});
            view->setImage(Image::fromFileDecodedOnUse(file));
            window->addSubview(view);
            views.push_back(view);
        }
        return views;
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavo-frame-pictures-" + std::to_string(::getpid()));
};

TEST_F(FramePicturesTests, TheShownPicturesAreDecodedForTheFrameAndAHiddenOneIsNot) {
    auto views = pictures(6);
    views.back()->setHidden(true);
    for (auto& view : views) ASSERT_TRUE(view->image()->awaitsDecoding());
    auto image = frame();
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
        EXPECT_FALSE(views[i]->image()->awaitsDecoding()) << i;
        EXPECT_TRUE(near(image->pixel(4, int(20 * i) + 4), Color::rgb(0, 0.1 * double(i), 1), 0.01)) << i;
    }
    EXPECT_TRUE(views.back()->image()->awaitsDecoding());
}

// The frame never waits for a worker that has not started: with every worker of the queue
// held, the main thread decodes them all itself.
TEST_F(FramePicturesTests, AFrameIsDrawnWhileEveryWorkerOfTheQueueIsBusy) {
    auto views = pictures(5);
    HeldQueue held(DispatchQueue::global(DispatchQueue::Priority::High));
    ASSERT_TRUE(held.isHeld());
    frame();
    for (auto& view : views) EXPECT_FALSE(view->image()->awaitsDecoding());
}

// A button draws its background itself rather than through its layer's contents; the frame
// still decodes it before anything is drawn.
TEST_F(FramePicturesTests, TheBackgroundAButtonDrawsIsDecodedBeforeTheFrameIsDrawn) {
    auto views = pictures(1);
    auto button = make<Button>(Rect{20, 0, 8, 8});
    button->setBackgroundImage(views.front()->image(), ControlStateNormal);
    views.front()->removeFromSuperview();
    window->addSubview(button);
    ASSERT_TRUE(button->currentBackgroundImage()->awaitsDecoding());
    FramePictures::decodeShown({window});
    EXPECT_FALSE(button->currentBackgroundImage()->awaitsDecoding());
}

// A headless run queues the shown pictures while it waits, and a frame drawn then waits
// for them; a hidden view's picture is left alone.
TEST_F(FramePicturesTests, PicturesQueuedAheadAreDecodedOnTheQueueAndTheFrameHasThem) {
    auto views = pictures(4);
    views.back()->setHidden(true);
    FramePictures::decodeAhead({window});
    DispatchQueue::global(DispatchQueue::Priority::High).waitUntilIdle();
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
        EXPECT_FALSE(views[i]->image()->awaitsDecoding()) << i;
        EXPECT_FALSE(views[i]->image()->claimDecoding()) << i;
    }
    EXPECT_TRUE(views.back()->image()->claimDecoding()) << "the hidden one was not queued";
    auto image = frame();
    EXPECT_TRUE(near(image->pixel(4, 44), Color::rgb(0, 0.2, 1), 0.01));
}

// A picture someone claimed but has not decoded yet (its task still queued) is decoded for
// the frame all the same.
TEST_F(FramePicturesTests, APictureClaimedElsewhereIsDecodedForTheFrameAllTheSame) {
    auto views = pictures(3);
    ASSERT_TRUE(views[1]->image()->claimDecoding());
    FramePictures::decodeShown({window});
    for (auto& view : views) EXPECT_FALSE(view->image()->awaitsDecoding());
}

// A new frame's pages are touched on the default queue. Whoever needs the surface first
// waits for a worker that has started, and takes the work back from one that has not.
TEST(FrameSurfaceTests, AFrameIsDrawnAtOnceWhileEveryWorkerOfTheQueueIsBusy) {
    HeldQueue held(DispatchQueue::global());
    ASSERT_TRUE(held.isHeld());
    FrameSurface frame(64, 32);
    cairo_t* cr = cairo_create(frame.surface());  // waits for no worker
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The touching task runs now, after the frame was drawn, and must leave it alone.
    held.letGo();
    DispatchQueue::global().waitUntilIdle();
    auto image = Image::fromSurface(frame.surface(), 1);
    for (auto [x, y] : {std::pair{0, 0}, {63, 31}, {32, 16}})
        EXPECT_TRUE(near(image->pixel(x, y), Color::rgb(1, 0, 0))) << x << "," << y;
}

// Made and used at once, made and let go at once, or used once the worker is done: each
// time the frame starts clear and holds what was drawn. Under the thread checker this also
// shows the worker's writes end before the owner's begin.
TEST(FrameSurfaceTests, AFrameUsedOrLetGoWhileItsPagesAreTouchedIsWhole) {
    enum class Use { AtOnce, LetGo, AfterTheWorker };
    for (Use use : {Use::AtOnce, Use::LetGo, Use::AfterTheWorker}) {
        for (int round = 0; round < 20; ++round) {
            auto frame = std::make_unique<FrameSurface>(320, 240);
            if (use == Use::LetGo) continue;
            if (use == Use::AfterTheWorker) DispatchQueue::global().waitUntilIdle();
            auto before = Image::fromSurface(frame->surface(), 1);
            ASSERT_EQ(before->pixel(319, 239).alpha, 0) << int(use) << " round " << round;
            cairo_t* cr = cairo_create(frame->surface());
            cairo_set_source_rgb(cr, 0, 0, 1);
            cairo_paint(cr);
            cairo_destroy(cr);
            auto after = Image::fromSurface(frame->surface(), 1);
            ASSERT_TRUE(near(after->pixel(319, 239), Color::rgb(0, 0, 1))) << int(use) << " round " << round;
        }
    }
    DispatchQueue::global().waitUntilIdle();
}

TEST_F(RenderTests, TransformTurnsAboutTheCentre) {
    auto bar = make<View>(Rect{100, 190, 120, 20});  // a wide bar centred at (160, 200)
    bar->setBackgroundColor(Color::rgb(0, 1, 0));
    bar->setTransform(AffineTransform::rotation(M_PI / 2));
    window->addSubview(bar);
    auto image = frame();
    EXPECT_TRUE(near(image->pixel(160 * 2, 150 * 2), Color::rgb(0, 1, 0)));  // now tall
    EXPECT_TRUE(near(image->pixel(110 * 2, 200 * 2), Color::whiteColor()));  // no longer wide
    EXPECT_NEAR(bar->frame().width(), 20, 1e-9);
    EXPECT_NEAR(bar->frame().height(), 120, 1e-9);
}

TEST_F(RenderTests, ChineseLabelDrawsGlyphs) {
    auto label = make<Label>(Rect{0, 0, 320, 40});
    label->setText("推荐视频");
    label->setFont(Font::boldSystemFont(20));
    window->addSubview(label);
    auto image = frame();
    // Count dark pixels per glyph cell: each of the four characters must have ink, and a
    // blank box (tofu) would not give the stroke density of real glyphs.
    Size size = label->sizeThatFits({0, 0});
    EXPECT_NEAR(size.width, 80, 4);  // four full-width glyphs of 20 points
    int cells[4] = {};
    bool ink[4][80][40] = {};
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            if (image->pixel(x, y).red < 0.5) {
                cells[std::min(3, x / 40)]++;
                ink[std::min(3, x / 40)][y][x % 40] = true;
            }
    for (int count : cells) {
        EXPECT_GT(count, 150);
        EXPECT_LT(count, 1200);
    }
    // Four different characters give four different shapes (boxes would look alike).
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            int differing = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 40; ++x) differing += ink[a][y][x] != ink[b][y][x];
            EXPECT_GT(differing, 100) << a << " vs " << b;
        }
}

TEST_F(RenderTests, RendersOnlyAfterAChange) {
    auto view = make<View>(Rect{0, 0, 10, 10});
    window->addSubview(view);
    renderer.render();
    EXPECT_FALSE(renderer.needsFrame());
    view->setBackgroundColor(Color::black());
    EXPECT_TRUE(renderer.needsFrame());
    renderer.render();
    EXPECT_FALSE(renderer.needsFrame());
}

TEST_F(RenderTests, ContentsFollowTheGravity) {
    auto picture = Image::filled({40, 20}, 2, Color::rgb(1, 0, 0));
    auto view = make<ImageView>(Rect{0, 100, 100, 100});
    view->setImage(picture);
    view->setContentMode(ContentMode::ScaleAspectFit);  // 100×50 in the middle
    window->addSubview(view);
    auto image = frame();
    EXPECT_TRUE(near(image->pixel(50 * 2, 150 * 2), Color::rgb(1, 0, 0)));
    EXPECT_TRUE(near(image->pixel(50 * 2, 110 * 2), Color::whiteColor()));
    EXPECT_TRUE(near(image->pixel(50 * 2, 190 * 2), Color::whiteColor()));
}

TEST_F(RenderTests, FramesHandedOverFromAnotherThreadShowAspectFit) {
    // A video surface: a standalone layer whose contents are the latest frame.
    auto surface = make<Layer>();
    surface->setFrame({0, 100, 320, 240});
    surface->setBackgroundColor(Color::black());
    surface->setContentsGravity(ContentsGravity::ResizeAspect);
    window->layer()->addSublayer(surface);
    renderer.render();
    std::weak_ptr<Layer> weak = surface;
    std::thread decoder([weak] {
        // A 16:9 frame made off the main thread, handed over on the main run loop.
        auto frame = Image::filled({64, 36}, 1, Color::rgb(0, 1, 0));
        RunLoop::main().post([weak, frame] {
            if (auto layer = weak.lock()) layer->setContents(frame);
        });
    });
    decoder.join();
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return surface->contents() != nullptr; }, tavo::testing::kRealTimeFailSafe));
    EXPECT_TRUE(renderer.needsFrame());
    auto image = frame();
    EXPECT_TRUE(near(image->pixel(160 * 2, 220 * 2), Color::rgb(0, 1, 0)));  // the picture, 320×180
    EXPECT_TRUE(near(image->pixel(160 * 2, 110 * 2), Color::black()));       // letterbox above
    EXPECT_TRUE(near(image->pixel(160 * 2, 335 * 2), Color::black()));       // and below
}

}  // namespace
}  // namespace platform::testing
