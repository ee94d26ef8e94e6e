#include <algorithm>
#include <atomic>

#include "platform/media/AudioOutput.h"
#include "platform/media/FrameSink.h"
#include "platform/media/MediaPipeline.h"
#include "platform/media/Presenter.h"
#include "tests/platform/media/MediaTestCase.h"

namespace platform::testing {
namespace {

class PresenterTest : public MediaTestCase {};

// The test plays the sound device's part: it pulls what render() gives.
TEST_F(PresenterTest, ADevicePullsTheSoundThatIsDue) {
    Presenter::Events quiet{[] {}, [](std::uint64_t, bool) {}, [](std::uint64_t, int) {}, [](std::uint64_t) {}};
    Presenter presenter(FrameSink::create(), quiet, &AudioOutput::shared());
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

}  // namespace
}  // namespace platform::testing
