/*
 * Puts the process-wide state that capture and encoding depend on (clock, main run loop, home,
 * Config, GL context) in place before a test and takes it down afterwards. Fixtures derive from
 * RecordingTest, call its SetUp() before their own steps and its TearDown() after releasing their
 * objects. Tests that feed a writer by hand build input with cameraFrame() and toneBuffer().
 * HeardWriter gathers the writer's reports under a lock, while waitFor() keeps the main run loop
 * turning until they satisfy the test.
 */
#pragma once
// The world of a recording test: a fresh home folder, the stand-in camera pair and the
// stand-in microphone, the system clock (capture and encoding run in real time, and tests
// wait on the main run loop for what they hand over), and the samples the stand-ins make,
// rebuilt by index so a test can place them on any timeline it likes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/recording/VQMovieWriter.h"
#include "app/recording/VQMovieWriterDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/gl/ProcessingContext.h"
#include "platform/media/SyntheticPattern.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

using platform::testing::filesIn;
using platform::testing::removeTestHome;

inline constexpr int kSampleRate = 44100;
// One buffer lasts 1024 / 44100 s, about 23.2 ms, so audio and video frames (33.3 ms) do not start
// in step.
inline constexpr int kBufferFrames = 1024;
inline constexpr double kFrameInterval = 1.0 / 30;

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Clock::installSystem();
        platform::RunLoop::main().reset();
        // The process id keeps test programs running side by side apart, and the test's name keeps
        // tests of one process apart.
        home_ =
            std::filesystem::temp_directory_path() / ("tavo-recording-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        platform::paths::setHome(home_);
        auto& config = platform::Config::shared();
        config.set("capture.camera", "synthetic");
        config.set("capture.microphone", "synthetic");
        config.set("capture.sampleRate", kSampleRate);
        // Only the back camera gets a torch; the tests that switch sides count on this difference.
        config.set("capture.backTorch", 1);
        config.set("capture.frontTorch", 0);
        config.set("capture.focusPoint", 1);
        // A fatal failure here skips the test's body, but TearDown() still runs, which is why it
        // checks the context for null.
        ASSERT_TRUE(platform::ProcessingContext::shared()) << "no GL context";
    }

    void TearDown() override {
        // Whatever the capture queues still work on ends before the world goes.
        platform::DispatchQueue::global(platform::DispatchQueue::Priority::High).waitUntilIdle();
        platform::DispatchQueue::global(platform::DispatchQueue::Priority::Low).waitUntilIdle();
        if (auto context = platform::ProcessingContext::shared()) context->waitUntilIdle();
        // Work finished on the queues may have posted to the main thread; it runs now, while the
        // Config overrides and the home folder still stand.
        platform::RunLoop::main().drain();
        platform::Config::shared().reload();
        platform::testing::resetWorld();
        platform::RunLoop::main().drain();
        platform::RunLoop::main().reset();
        // The home goes last, when nothing queued above can still write into it.
        EXPECT_TRUE(removeTestHome(home_)) << home_;
    }

public:
    // Runs the main loop instead of sleeping, so work handed to the main thread gets done during
    // the wait. The limit only bounds a wait that would otherwise hang.
    bool waitFor(const std::function<bool()>& done, double seconds = kRealTimeFailSafe) {
        return platform::RunLoop::main().runUntil(done, seconds);
    }

    // The index picks the picture and the time is set separately, so picture 30 can be stamped 0.0
    // or follow a gap.
    static platform::CameraFrame cameraFrame(std::int64_t index, double time, int width = 640, int height = 480) {
        platform::CameraFrame frame;
        frame.width = width;
        frame.height = height;
        frame.format = platform::CapturePixelFormat::FullRangeNV12;
        frame.matrix = platform::CaptureMatrix::ITU_R_601_4;
        frame.presentationTime = time;
        frame.duration = kFrameInterval;
        frame.planes = std::make_shared<const std::vector<std::uint8_t>>(
            platform::SyntheticPattern::frame(width, height, index, true));
        return frame;
    }

    static platform::AudioSamples toneBuffer(std::int64_t first, double time) {
        platform::AudioSamples buffer;
        buffer.sampleRate = kSampleRate;
        buffer.presentationTime = time;
        buffer.samples = std::make_shared<const std::vector<std::int16_t>>(
            platform::SyntheticPattern::tone(kSampleRate, 440, first, kBufferFrames));
        return buffer;
    }

protected:
    std::filesystem::path home_;
};

// A writer's delegate that keeps what it heard, with the thread of each outcome.
class HeardWriter : public VQMovieWriterDelegate {
public:
    // onCompleted runs with mutex_ held, and the mutex is not recursive: a callback that calls
    // completedCount(), failuresHeard() or durationsHeard() would deadlock.
    void movieRecordingCompleted() override {
        std::lock_guard lock(mutex_);
        ++completed;
        completedOnMainThread = platform::RunLoop::isMainThread();
        if (onCompleted) onCompleted();
    }
    void movieRecordingFailedWithError(const platform::Error& error) override {
        std::lock_guard lock(mutex_);
        failures.push_back(error);
    }
    void didFinishedVideoDuration(double seconds) override {
        std::lock_guard lock(mutex_);
        durations.push_back(seconds);
    }

    int completedCount() {
        std::lock_guard lock(mutex_);
        return completed;
    }
    std::vector<platform::Error> failuresHeard() {
        std::lock_guard lock(mutex_);
        return failures;
    }
    std::vector<double> durationsHeard() {
        std::lock_guard lock(mutex_);
        return durations;
    }

    std::function<void()> onCompleted;  // runs inside the report
    bool completedOnMainThread = false;

private:
    std::mutex mutex_;
    int completed = 0;
    std::vector<platform::Error> failures;
    std::vector<double> durations;
};

}  // namespace tavo::testing
