#include <algorithm>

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
    ASSERT_TRUE(waitFor(pull, 2));
    EXPECT_LT(presenter.currentSeconds(), 0.5);
    pipeline->stop();
}

}  // namespace
}  // namespace platform::testing
