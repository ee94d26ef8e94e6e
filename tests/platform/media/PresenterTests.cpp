#include <algorithm>
#include <atomic>

#include "platform/media/AudioOutput.h"
#include "platform/media/FrameSink.h"
#include "platform/media/MediaPipeline.h"
#include "platform/media/Presenter.h"
#include "tests/platform/media/MediaTestCase.h"
#include "tests/platform/media/TestServer.h"

namespace platform::testing {
namespace {

class PresenterTest : public MediaTestCase {};

Presenter::Events quietEvents() {
    return {[] {}, [](std::uint64_t, bool) {}, [](std::uint64_t, int) {}, [](std::uint64_t) {}};
}

// The test plays the sound device's part: it pulls what render() gives.
TEST_F(PresenterTest, ADevicePullsTheSoundThatIsDue) {
    Presenter presenter(FrameSink::create(), quietEvents(), &AudioOutput::shared());
    auto pipeline = MediaPipeline::start("file://" + inHome(soundOnlyFile()).string(), nullptr);
    ASSERT_TRUE(waitFor([&] { return pipeline->isOpen(); }));
    presenter.setPipeline(pipeline, 1);

    std::vector<std::int16_t> buffer(1024 * 2);
    auto pull = [&] {
        std::fill(buffer.begin(), buffer.end(), 0);
        presenter.render(buffer.data(), 1024);
        return std::any_of(buffer.begin(), buffer.end(), [](std::int16_t sample) { return sample != 0; });
    };
    EXPECT_FALSE(pull());  // paused: silence, nothing consumed

    presenter.setRate(1);
    ASSERT_TRUE(waitFor(pull));
    EXPECT_LT(presenter.currentSeconds(), 0.5);
    pipeline->stop();
}

// The first picture is decoded on the demuxer's thread before it reads on, so the packet
// queue is empty when the picture shows: that is no stall, the source is not waited on.
TEST_F(PresenterTest, TheFirstPictureOfAPlayingItemIsNoStall) {
    std::atomic<int> stalls{0};
    Presenter::Events events{[] {}, [&](std::uint64_t, bool stalled) { stalls += stalled ? 1 : 0; },
                             [](std::uint64_t, int) {}, [](std::uint64_t) {}};
    auto sink = FrameSink::create();
    Presenter presenter(sink, events, nullptr);
    presenter.setRate(1);
    auto pipeline = MediaPipeline::start("file://" + inHome(clipFile()).string(), nullptr);
    presenter.setPipeline(pipeline, 1);

    ASSERT_TRUE(waitFor([&] { return presenter.currentSeconds() > 0.5; }));
    EXPECT_EQ(stalls, 0);
    EXPECT_GT(sink->presentedCount(), 5u);
    pipeline->stop();
}

// The sound read on the way to the first picture waits until the picture is out, and is
// then decoded from its start: none of it is lost.
TEST_F(PresenterTest, TheSoundReadBeforeTheFirstPictureIsKept) {
    auto pipeline = MediaPipeline::start("file://" + inHome(clipFile()).string(), nullptr);
    auto& sound = pipeline->audioChunks();
    ASSERT_TRUE(waitFor([&] { return sound.front(0).has_value(); }));
    EXPECT_LT(sound.front(0)->presentationTime, 0.03);
    ASSERT_TRUE(pipeline->videoFrames().front(0).has_value());
    EXPECT_EQ(pipeline->videoFrames().front(0)->presentationTime, 0);
    pipeline->stop();
}

// The demuxer offers the item's first picture to its handler as soon as it is decoded: one
// that takes it leaves it out of the queue, which then starts with the second picture; one
// that declines leaves it in the queue. Either way no picture is lost or given twice.
TEST_F(PresenterTest, TheFirstPictureGoesToTheHandlerOrTheQueue) {
    struct Case {
        const char* name;
        bool takes;
        double queueStartsAt;
    };
    TestServer server;
    server.serve("/clip.mp4", readFile(clipFile()));
    for (const Case& c : {Case{"taken", true, 0.04}, Case{"declined", false, 0}}) {
        SCOPED_TRACE(c.name);
        server.holdAnswers("/clip.mp4");  // nothing is decoded before the handler is there
        auto pipeline = MediaPipeline::start(server.url("/clip.mp4"), nullptr);
        std::atomic<int> offered{0};
        std::atomic<double> offeredAt{-1};
        pipeline->setFirstPictureHandler([&](const VideoFrame& picture) {
            ++offered;
            offeredAt = picture.presentationTime;
            return c.takes;
        });
        server.releaseAnswers("/clip.mp4");
        // The read-ahead starts once the picture is shown, or after a tenth of a second.
        auto& pictures = pipeline->videoFrames();
        ASSERT_TRUE(waitFor([&] { return pictures.front(0).has_value(); }));
        pipeline->setFirstPictureHandler(nullptr);
        EXPECT_EQ(offered, 1);
        EXPECT_EQ(offeredAt, 0);
        EXPECT_NEAR(pictures.front(0)->presentationTime, c.queueStartsAt, 0.001);
        pipeline->stop();
    }
}

// A paused presenter shows the first picture at once, and only that one, with the clock
// at the start.
TEST_F(PresenterTest, APausedPresenterShowsTheFirstPictureOnly) {
    auto sink = FrameSink::create();
    Presenter presenter(sink, quietEvents(), nullptr);
    auto pipeline = MediaPipeline::start("file://" + inHome(clipFile()).string(), nullptr);
    presenter.setPipeline(pipeline, 1);

    ASSERT_TRUE(waitFor([&] { return sink->presentedCount() > 0; }));
    EXPECT_EQ(sink->latestFrame().presentationTime, 0);
    // Once the read-ahead has filled the queue, nothing more was shown.
    ASSERT_TRUE(waitFor([&] { return pipeline->videoFrames().full(); }));
    EXPECT_EQ(sink->presentedCount(), 1u);
    EXPECT_EQ(presenter.currentSeconds(), 0);
    pipeline->stop();
}

// A presenter that goes before its item's first picture is never called by the demuxer
// afterwards: the picture waits in the queue for whoever comes next.
TEST_F(PresenterTest, APresenterGoneBeforeTheFirstPictureLeavesItInTheQueue) {
    TestServer server;
    server.serve("/clip.mp4", readFile(clipFile()));
    server.holdAnswers("/clip.mp4");  // nothing opens before the presenter is gone
    auto sink = FrameSink::create();
    auto pipeline = MediaPipeline::start(server.url("/clip.mp4"), nullptr);
    {
        Presenter presenter(sink, quietEvents(), nullptr);
        presenter.setPipeline(pipeline, 1);
    }
    server.releaseAnswers("/clip.mp4");
    ASSERT_TRUE(waitFor([&] { return pipeline->videoFrames().front(0).has_value(); }));
    EXPECT_EQ(pipeline->videoFrames().front(0)->presentationTime, 0);
    EXPECT_EQ(sink->presentedCount(), 0u);
    pipeline->stop();
}

}  // namespace
}  // namespace platform::testing
