// The movie writer judged by what ffprobe reads in its files: codecs, sizes, rates, key
// frames, the two streams' lengths and the pause cut out, and that failures leave no file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "platform/foundation/PartFile.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/SyntheticPattern.h"
#include "tests/platform/media/MediaTestCase.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/support/ForkedLoop.h"
#include "tests/support/RealTimeWait.h"

namespace platform::testing {
namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;
constexpr double kFrame = 1.0 / 30;

CameraFrame patternFrame(std::int64_t index, double time, int size = 480) {
    CameraFrame frame;
    frame.width = frame.height = size;
    frame.format = CapturePixelFormat::FullRangeNV12;
    frame.presentationTime = time;
    frame.duration = kFrame;
    frame.planes = std::make_shared<const std::vector<std::uint8_t>>(SyntheticPattern::frame(size, size, index, true));
    return frame;
}

AudioSamples toneBuffer(std::int64_t first, double time) {
    AudioSamples buffer;
    buffer.sampleRate = kRate;
    buffer.presentationTime = time;
    buffer.samples =
        std::make_shared<const std::vector<std::int16_t>>(SyntheticPattern::tone(kRate, 440, first, kBuffer));
    return buffer;
}

// Camera and microphone on one host timeline from `from` to `to`, in time order, as the
// capture queues hand them over; `during` runs before each sample with its time.
struct Feed {
    double videoTime;
    double audioTime;
    std::int64_t frames = 0;
    std::int64_t samples = 0;

    void run(MovieWriter& writer, double to, const std::function<void(double)>& during = {}) {
        while (videoTime < to || audioTime < to) {
            if (videoTime <= audioTime) {
                if (during) during(videoTime);
                writer.appendCameraFrame(patternFrame(frames++, videoTime));
                videoTime += kFrame;
            } else {
                if (during) during(audioTime);
                writer.processAudioBuffer(toneBuffer(samples, audioTime));
                samples += kBuffer;
                audioTime += static_cast<double>(kBuffer) / kRate;
            }
        }
    }
};

// The lengths a writer reports, collected from its queue's thread.
class DurationReports {
public:
    explicit DurationReports(MovieWriter& writer) {
        writer.setDurationHandler([this](double seconds) {
            std::lock_guard lock(mutex_);
            values_.push_back(seconds);
        });
    }
    std::vector<double> values() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<double> values_;
};

class MovieWriterTest : public MediaTestCase {
protected:
    std::shared_ptr<MovieWriter> makeWriter(const std::filesystem::path& target, int width = 480, int height = 480) {
        auto settings = MovieSettings::fromConfig(width, height);
        settings.live = false;  // the test hands samples over faster than real time
        auto made = MovieWriter::create(target, settings);
        EXPECT_TRUE(made.ok());
        auto writer = made.value();
        writer->setHasAudioTrack(kRate, 1);
        return writer;
    }

    // The failure the finish reports, if any.
    std::optional<Error> finish(MovieWriter& writer) {
        bool done = false;
        std::optional<Error> result;
        writer.finishRecording([&](Result<void> outcome) {
            if (!outcome) result = outcome.error();
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }, 60));
        return result;
    }

    static int boxCount(const std::filesystem::path& movie, std::string_view box) {
        auto bytes = readFile(movie);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        int count = 0;
        for (auto at = text.find(box); at != std::string_view::npos; at = text.find(box, at + 1)) ++count;
        return count;
    }
};

// The file holds what the writer's settings ask (not the camera's own format, which the
// recording tests check): rates and key-frame spacing other than the camera's.
TEST_F(MovieWriterTest, FiveSecondsWithAPauseHoldWhatTheSettingsAskWithThePauseCutOut) {
    auto target = paths::documents() / "video.mp4";
    auto settings = MovieSettings::fromConfig(480, 480);
    settings.live = false;
    settings.videoBitRate = 600'000;
    settings.maxKeyFrameInterval = 15;
    settings.audioBitRate = 48'000;
    auto writer = MovieWriter::create(target, settings).value();
    writer->setHasAudioTrack(kRate, 1);
    DurationReports reports(*writer);
    writer->startRecording();
    // Sound starts before the first picture: that part is dropped.
    Feed feed{1000.0, 999.7};
    feed.run(*writer, 1002.5);
    writer->pauseRecording();
    double reportedAtPause = writer->duration();
    feed.run(*writer, 1004.5);  // two seconds held down while paused: nothing is written
    writer->resumeRecording();
    feed.run(*writer, 1007.0);
    ASSERT_FALSE(finish(*writer).has_value());
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(filesIn(target.parent_path()), std::vector<std::string>{"video.mp4"});

    auto movie = probeMovie(target);
    ASSERT_TRUE(movie);
    EXPECT_NE(movie->formatName.find("mov"), std::string::npos);
    ASSERT_TRUE(movie->video && movie->audio);
    const auto& video = *movie->video;
    const auto& audio = *movie->audio;
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.width, 480);
    EXPECT_EQ(video.height, 480);
    EXPECT_EQ(video.pixelFormat, "yuv420p");
    EXPECT_EQ(audio.codec, "aac");
    EXPECT_EQ(audio.sampleRate, kRate);
    EXPECT_EQ(audio.channels, 1);

    // Five seconds of pictures at 30 a second, the pause cut out.
    EXPECT_NEAR(video.end() - video.start(), 5.0, 0.1);
    EXPECT_NEAR(static_cast<double>(video.packets.size()) / (video.end() - video.start()), 30.0, 0.5);
    // No missing picture anywhere, the pause included.
    for (std::size_t i = 1; i < video.packets.size(); ++i)
        EXPECT_LT(video.packets[i].time - video.packets[i - 1].time, kFrame * 2) << "a hole before picture " << i;
    for (std::size_t i = 1; i < audio.packets.size(); ++i)
        EXPECT_LE(audio.packets[i].time - audio.packets[i - 1].time, 1.5 * kBuffer / kRate) << "a hole in the sound";
    EXPECT_NEAR(audio.end(), video.end(), kFrame);
    EXPECT_NEAR(audio.start(), video.start(), kFrame);

    EXPECT_NEAR(video.bitRate(), 600'000, 600'000 * 0.15);
    EXPECT_NEAR(audio.bitRate(), 48'000, 48'000 * 0.15);
    int sinceKey = 0;
    ASSERT_TRUE(video.keyFramesInFileOrder.front());
    for (bool key : video.keyFramesInFileOrder) {
        sinceKey = key ? 0 : sinceKey + 1;
        EXPECT_LT(sinceKey, 15);
    }
    // A fragment a second.
    EXPECT_GE(boxCount(target, "moof"), 5);

    // The reported length stood still during the pause and carried on after it.
    const std::vector<double> reported = reports.values();
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reportedAtPause, 2.5, 0.05);
    EXPECT_NEAR(*std::max_element(reported.begin(), reported.end()), 5.0, 0.1);
}

TEST_F(MovieWriterTest, RepeatedInvalidAndIndefiniteTimesAreDropped) {
    auto target = paths::documents() / "video.mp4";
    auto writer = makeWriter(target);
    writer->startRecording();
    for (double time : {5.0, 5.0, 5.0 + kFrame, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 5.0 + kFrame / 2, 5.0 + 2 * kFrame})
        writer->appendCameraFrame(patternFrame(0, time));
    ASSERT_FALSE(finish(*writer).has_value());
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_EQ(movie->video->packets.size(), 3u);
}

struct UnwritableTarget {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& home)> make;
};

TEST_F(MovieWriterTest, AFolderThatCannotBeWrittenFailsAtOnceAndLeavesNothing) {
    const UnwritableTarget rows[] = {
        {"missing folder", [](const auto& home) { return home / "gone" / "video.mp4"; }},
        {"a file where the folder should be",
         [](const auto& home) {
             std::ofstream(home / "plain") << "x";
             return home / "plain" / "video.mp4";
         }},
        {"a read-only folder",
         [](const auto& home) {
             std::filesystem::create_directories(home / "locked");
             std::filesystem::permissions(home / "locked",
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             return home / "locked" / "video.mp4";
         }},
    };
    for (const auto& row : rows) {
        if (std::string(row.name) == "a read-only folder" && ::geteuid() == 0) continue;  // root writes anyway
        auto target = row.make(home);
        auto made = MovieWriter::create(target, MovieSettings::fromConfig(480, 480));
        ASSERT_FALSE(made.ok()) << row.name;
        EXPECT_EQ(made.error().domain, MediaError::kDomain) << row.name;
        EXPECT_EQ(made.error().code, MediaError::EncodeFailed) << row.name;
        EXPECT_FALSE(std::filesystem::exists(target)) << row.name;
        if (std::filesystem::is_directory(target.parent_path())) {
            EXPECT_TRUE(filesIn(target.parent_path()).empty()) << row.name;
        }
    }
}

TEST_F(MovieWriterTest, AFullDiskFailsTheFinishAndLeavesNoHalfFile) {
    auto target = paths::documents() / "video.mp4";
    auto writer = makeWriter(target);
    std::optional<Error> result;
    std::optional<Error> failedWhileRecording;
    writer->setFailureHandler([&](Error error) { failedWhileRecording = error; });
    {
        // Every write past 64 KB fails as on a full disk.
        FileSizeLimit fullDisk(64 * 1024);
        writer->startRecording();
        Feed{0.0, 0.0}.run(*writer, 3.0);
        result = finish(*writer);
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->code, MediaError::EncodeFailed);
    EXPECT_EQ(writer->status(), MovieWriter::Status::Failed);
    EXPECT_TRUE(filesIn(target.parent_path()).empty());
    ASSERT_TRUE(failedWhileRecording) << "told on the main thread as it happened";
    EXPECT_EQ(failedWhileRecording->code, MediaError::EncodeFailed);
}

TEST_F(MovieWriterTest, CancelAndAnEmptyFinishLeaveNoFile) {
    auto folder = paths::documents();
    auto cancelled = makeWriter(folder / "cancelled.mp4");
    cancelled->startRecording();
    Feed{0.0, 0.0}.run(*cancelled, 1.0);
    cancelled->cancelRecording();
    auto result = finish(*cancelled);
    ASSERT_TRUE(result.has_value());

    auto empty = makeWriter(folder / "empty.mp4");
    empty->startRecording();
    ASSERT_TRUE(finish(*empty).has_value());
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST_F(MovieWriterTest, CancelAfterCompletionKeepsTheFile) {
    auto target = paths::documents() / "video.mp4";
    auto writer = makeWriter(target);
    writer->startRecording();
    Feed{0.0, 0.0}.run(*writer, 0.5);
    ASSERT_FALSE(finish(*writer).has_value());
    writer->cancelRecording();
    EXPECT_FALSE(finish(*writer).has_value());
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(writer->status(), MovieWriter::Status::Completed);
}

TEST_F(MovieWriterTest, TwoPausesAddUp) {
    auto target = paths::documents() / "video.mp4";
    auto writer = makeWriter(target);
    writer->startRecording();
    Feed feed{0.0, 0.0};
    feed.run(*writer, 1.0);
    writer->pauseRecording();
    feed.run(*writer, 2.0);
    writer->resumeRecording();
    feed.run(*writer, 3.0);
    writer->pauseRecording();
    feed.run(*writer, 5.0);
    writer->resumeRecording();
    feed.run(*writer, 6.0);
    ASSERT_FALSE(finish(*writer).has_value());
    EXPECT_NEAR(writer->duration(), 3.0, 0.1);
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_NEAR(movie->video->end(), 3.0, 0.1);
    EXPECT_NEAR(movie->audio->end(), movie->video->end(), kFrame);
}

// Live capture: the pictures reach the writer late (the GPU chain lags behind the sound), and a
// loaded machine drops some. Pauses and the finish given their capture times still take what
// was captured before them, and the movie lasts exactly the time recorded.
TEST_F(MovieWriterTest, TimedPausesAndFinishTakeWhatWasCapturedBeforeThemAndLastTheRecordedTime) {
    auto target = paths::documents() / "video.mp4";
    auto writer = makeWriter(target);
    DurationReports reports(*writer);
    writer->startRecording();
    Feed feed{100.0, 100.0};
    feed.run(*writer, 101.0);
    writer->pauseRecording(101.5);  // half a second captured before the pause is still on its way
    feed.run(*writer, 103.0);       // taken up to 101.5, then nothing
    writer->resumeRecording(103.0);
    feed.run(*writer, 104.0);
    bool done = false;
    writer->finishRecording([&](Result<void> outcome) { done = outcome.ok(); }, 104.5);
    // The last pictures before the finish were dropped on the way; the sound comes whole, and
    // goes on past it.
    while (feed.audioTime < 104.6) {
        writer->processAudioBuffer(toneBuffer(feed.samples, feed.audioTime));
        feed.samples += kBuffer;
        feed.audioTime += static_cast<double>(kBuffer) / kRate;
    }
    RunLoop::main().drain();
    EXPECT_FALSE(done) << "a picture captured before the finish may still come";
    writer->appendCameraFrame(patternFrame(feed.frames++, 104.6));
    ASSERT_TRUE(waitFor([&] { return done; }, 60));

    // 1.5 s before the pause and 1.5 s after it.
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_NEAR(movie->video->start(), 0, 1e-3);
    EXPECT_NEAR(movie->video->duration, 3.0, 1e-3);
    EXPECT_NEAR(movie->audio->end(), 3.0, kFrame);
    // The pause's span is cut out exactly; the last picture comes again a frame before the end.
    const auto& pictures = movie->video->packets;
    for (std::size_t i = 1; i + 1 < pictures.size(); ++i)
        EXPECT_LT(pictures[i].time - pictures[i - 1].time, kFrame * 1.5) << "a hole before picture " << i;
    EXPECT_NEAR(pictures.back().time, 3.0 - kFrame, 1e-3);
    const std::vector<double> reported = reports.values();
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_NEAR(reported.back(), 3.0, 1e-9) << "the finish reports the length of the whole file";
}

// A timed finish whose source stopped does not wait for samples that cannot come.
TEST_F(MovieWriterTest, ATimedFinishEndsWhenTheInputStops) {
    auto target = paths::documents() / "video.mp4";
    auto writer = makeWriter(target);
    writer->startRecording();
    Feed feed{0.0, 0.0};
    feed.run(*writer, 1.0);
    bool done = false;
    writer->finishRecording([&](Result<void> outcome) { done = outcome.ok(); }, 1.2);
    RunLoop::main().drain();
    EXPECT_FALSE(done);
    writer->inputStopped();
    ASSERT_TRUE(waitFor([&] { return done; }, 60));
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_NEAR(movie->video->duration, 1.2, 1e-3) << "recorded until the finish";
}

// A timed finish is not held for good by a stream that stopped delivering while its source
// still runs (a camera that hung, with or without the microphone): a second of silence on the
// app's clock and the file is closed with what came.
TEST_F(MovieWriterTest, ATimedFinishStopsWaitingForAStreamSilentForASecond) {
    struct Row {
        const char* name;
        bool soundGoesOn;
    };
    for (const Row& row : {Row{"the camera fell silent", true}, Row{"both fell silent", false}}) {
        SCOPED_TRACE(row.name);
        auto clock = std::make_shared<ManualClock>();
        Clock::install(clock);
        auto target = paths::documents() / "silent.mp4";
        std::filesystem::remove(target);
        auto writer = makeWriter(target);
        writer->startRecording();
        Feed feed{0.0, 0.0};
        feed.run(*writer, 1.0);
        bool done = false;
        writer->finishRecording([&](Result<void> outcome) { done = outcome.ok(); }, 1.2);
        while (row.soundGoesOn && feed.audioTime < 1.3) {
            writer->processAudioBuffer(toneBuffer(feed.samples, feed.audioTime));
            feed.samples += kBuffer;
            feed.audioTime += static_cast<double>(kBuffer) / kRate;
        }
        RunLoop::main().advance(0.9);
        RunLoop::main().drain();
        EXPECT_FALSE(done) << "a picture captured before the finish may still come";
        RunLoop::main().advance(0.2);
        ASSERT_TRUE(waitFor([&] { return done; }, tavo::testing::kRealTimeFailSafe))
            << "the finish waited for the silent camera";
        auto movie = probeMovie(target);
        ASSERT_TRUE(movie && movie->video);
        EXPECT_NEAR(movie->video->duration, 1.2, 1e-3) << "recorded until the finish";
        Clock::installSystem();
    }
}

// A recording killed part way (kill -9) leaves its hidden part file, which no process holds
// any more: the sweep takes it, but never while the recording lives.
TEST_F(MovieWriterTest, APartFileLeftByAKilledRecordingIsSweptOnlyOnceItsProcessIsGone) {
    const auto folder = paths::library() / "localViode";
    std::filesystem::create_directories(folder);
    tavo::testing::ForkedLoop recording(0, [&](int step) {
        static std::unique_ptr<MovieEncoder> encoder;
        if (step == 0) {
            // One encoder thread, so the forked child starts none: ThreadSanitizer stops a
            // child of a threaded process that starts threads.
            auto settings = MovieSettings::fromConfig(480, 480);
            settings.encoderThreads = 1;
            auto made = MovieEncoder::create(folder / "video.mp4", settings);
            if (!made) return false;
            encoder = std::move(made).value();
            if (!encoder->begin()) return false;
        }
        if (step == 30) ::pause();  // part way, until the kill
        return encoder->appendVideo(patternFrame(step, step * kFrame), step * kFrame).ok();
    });
    ASSERT_TRUE(recording.started());
    ASSERT_TRUE(recording.awaitSteps(30));
    auto names = filesIn(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(PartFile::isPartFileName(names.front())) << names.front();
    EXPECT_EQ(PartFile::removeAbandoned(folder), 0) << "the recording still runs";
    ASSERT_TRUE(recording.kill());
    EXPECT_EQ(filesIn(folder), names) << "the killed recording's part file stays behind";
    EXPECT_EQ(PartFile::removeAbandoned(folder), 1);
    EXPECT_TRUE(filesIn(folder).empty());
}

// On the app's clock a pause or the finish may come at the very time a picture was captured
// and taken: that picture is part of the recording, which lasts to its end. Measured from its
// start instead, the first picture after the resume landed on its time and was dropped as a
// repeat, and the finished movie ran a picture longer than the recording.
TEST_F(MovieWriterTest, APauseOrFinishAtThePictureJustTakenKeepsItWholeAndLosesNoneAfter) {
    auto target = paths::documents() / "video.mp4";
    auto settings = MovieSettings::fromConfig(480, 480);
    settings.live = false;
    auto writer = MovieWriter::create(target, settings).value();  // pictures only
    DurationReports reports(*writer);
    writer->startRecording();
    int frame = 0;
    auto picturesUntil = [&](double end) {
        for (; frame * kFrame < end - 1e-9; ++frame) writer->appendCameraFrame(patternFrame(frame, frame * kFrame));
    };
    picturesUntil(1.0);
    writer->pauseRecording((frame - 1) * kFrame);  // the time of the picture just taken
    picturesUntil(2.0);
    writer->resumeRecording(2.0);
    picturesUntil(3.0);
    bool done = false;
    writer->finishRecording([&](Result<void> outcome) { done = outcome.ok(); }, (frame - 1) * kFrame);
    picturesUntil(3.1);
    ASSERT_TRUE(waitFor([&] { return done; }, 60));
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_EQ(movie->video->packets.size(), 60u) << "every picture taken, none dropped as a repeat";
    EXPECT_NEAR(movie->video->duration, 2.0, 1e-3);
    ASSERT_FALSE(reports.values().empty());
    EXPECT_NEAR(reports.values().back(), 2.0, 1e-9) << "the length the screen is told";
}

}  // namespace
}  // namespace platform::testing
