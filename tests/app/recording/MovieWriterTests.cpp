// The movie writer at the end of the real chain (the capture source's conversion and turn,
// the writer's own drawing at its size, the platform's encoder), judged by what ffprobe
// reads in the file; and its reports: the recorded length, the completion only once the
// file is whole, and every failure, with no file left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include "app/recording/CaptureTexts.h"
#include "app/recording/RecordedMovieFormat.h"
#include "app/recording/VexoVideoCamera.h"
#include "platform/foundation/Text.h"
#include "platform/media/MovieThumbnail.h"
#include "tests/app/recording/RecordingTestWorld.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/MovieProbe.h"

namespace tavo::testing {
namespace {

using platform::testing::probeMovie;

// The camera's frames and the microphone's buffers on one host timeline, in time order, as
// the capture queues hand them over. Each sample waits until the live writer can take it,
// as a real camera's pace would let it.
class Feed {
public:
    Feed(RecordingTest& world, VexoVideoCamera& camera, VQMovieWriter& writer, double start, int sampleRate)
        : world_(world),
          camera_(camera),
          writer_(writer),
          videoTime_(start),
          audioTime_(start),
          sampleRate_(sampleRate) {}

    void run(double to) {
        while (videoTime_ < to || audioTime_ < to) {
            ASSERT_TRUE(world_.waitFor([&] { return writer_.assetWriter()->isReadyForMoreMediaData(); }));
            if (videoTime_ <= audioTime_) {
                camera_.processVideoSampleBuffer(RecordingTest::cameraFrame(frames_++, videoTime_));
                videoTime_ += kFrameInterval;
            } else {
                platform::AudioSamples buffer;
                buffer.sampleRate = sampleRate_;
                buffer.presentationTime = audioTime_;
                buffer.samples = std::make_shared<const std::vector<std::int16_t>>(
                    platform::SyntheticPattern::tone(sampleRate_, 440, samples_, kBufferFrames));
                writer_.processAudioBuffer(buffer);
                samples_ += kBufferFrames;
                audioTime_ += static_cast<double>(kBufferFrames) / sampleRate_;
            }
        }
    }

private:
    RecordingTest& world_;
    VexoVideoCamera& camera_;
    VQMovieWriter& writer_;
    double videoTime_;
    double audioTime_;
    int sampleRate_;
    std::int64_t frames_ = 0;
    std::int64_t samples_ = 0;
};

class MovieWriterTest : public RecordingTest {
protected:
    // The back camera held upright (frames turned right), feeding a writer of `size` that
    // takes the microphone's sound at the hardware's rate (as it comes, when passed through).
    void record(platform::Size size, const std::filesystem::path& target, bool passthroughAudio = false) {
        camera_ = VexoVideoCamera::init();
        ASSERT_TRUE(camera_);
        camera_->setOutputImageOrientation(VexoVideoCamera::kPortrait);
        writer_ = VQMovieWriter::initWithMovieURL(target, size);
        writer_->setDelegate(heard_);
        writer_->setShouldPassthroughAudio(passthroughAudio);
        camera_->addTarget(writer_);
        camera_->setAudioEncodingTarget(writer_);
        ASSERT_TRUE(writer_->assetWriter());
        writer_->startRecording();
    }

    // Finishes and waits for the writer's report.
    void finishAndWait() {
        writer_->finishRecording();
        ASSERT_TRUE(waitFor([&] { return heard_->completedCount() > 0 || !heard_->failuresHeard().empty(); }, 60));
    }

    static int boxCount(const std::filesystem::path& movie, std::string_view box) {
        auto bytes = platform::testing::readFile(movie);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        int count = 0;
        for (auto at = text.find(box); at != std::string_view::npos; at = text.find(box, at + 1)) ++count;
        return count;
    }

    std::shared_ptr<VexoVideoCamera> camera_;
    std::shared_ptr<VQMovieWriter> writer_;
    std::shared_ptr<HeardWriter> heard_ = std::make_shared<HeardWriter>();
};

// What the camera's writer asks of the file is the recorded movie format: a QuickTime movie
// in one-second fragments, H.264 at 960,000 bit/s with at most 30 frames between key frames,
// AAC mono at 64,000 bit/s at the audio hardware's rate. (That the file holds what its
// settings ask, pauses cut out, is the platform writer's test.)
TEST_F(MovieWriterTest, TheRecordingIsInTheRecordedMovieFormat) {
    constexpr int kHardwareRate = 48000;  // not the stand-in's usual rate: the movie must follow it
    platform::Config::shared().set("capture.sampleRate", kHardwareRate);
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 640}, target);
    if (HasFatalFailure()) return;
    Feed(*this, *camera_, *writer_, 500.0, kHardwareRate).run(503.0);
    finishAndWait();
    ASSERT_TRUE(heard_->failuresHeard().empty()) << heard_->failuresHeard().front().message;
    EXPECT_EQ(heard_->completedCount(), 1);

    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_NE(movie->formatName.find("mov"), std::string::npos);
    auto bytes = platform::testing::readFile(target);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12), "ftypqt  ") << "a QuickTime movie";
    EXPECT_GE(boxCount(target, "moof"), 3) << "a fragment a second";

    const auto& video = *movie->video;
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.pixelFormat, "yuv420p");
    EXPECT_NEAR(video.bitRate(), 960'000, 960'000 * 0.2);
    ASSERT_FALSE(video.keyFramesInFileOrder.empty());
    EXPECT_TRUE(video.keyFramesInFileOrder.front());
    int sinceKey = 0;
    for (bool key : video.keyFramesInFileOrder) {
        sinceKey = key ? 0 : sinceKey + 1;
        EXPECT_LT(sinceKey, 30) << "more than 30 frames between key frames";
    }
    const auto& audio = *movie->audio;
    EXPECT_EQ(audio.codec, "aac");
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.sampleRate, kHardwareRate);
    EXPECT_NEAR(audio.bitRate(), 64'000, 64'000 * 0.2);

    EXPECT_NEAR(video.end() - video.start(), 3.0, kFrameInterval);
    EXPECT_NEAR(audio.end(), video.end(), kFrameInterval);
    auto reports = heard_->durationsHeard();
    ASSERT_FALSE(reports.empty()) << "the delegate hears the recorded length";
    EXPECT_NEAR(*std::max_element(reports.begin(), reports.end()), 3.0, 2 * kFrameInterval);
}

TEST_F(MovieWriterTest, TheThreePictureSizesAreWrittenAsTheyAre) {
    for (platform::Size size : {platform::Size{480, 480}, platform::Size{480, 640}, platform::Size{640, 480}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        heard_ = std::make_shared<HeardWriter>();
        auto target = platform::paths::documents() / ("clip-" + std::to_string(int(size.width)) + ".mp4");
        record(size, target);
        if (HasFatalFailure()) return;
        Feed(*this, *camera_, *writer_, 10.0, kSampleRate).run(10.4);
        finishAndWait();
        auto movie = probeMovie(target);
        ASSERT_TRUE(movie && movie->video);
        EXPECT_EQ(movie->video->width, int(size.width));
        EXPECT_EQ(movie->video->height, int(size.height));
    }
}

TEST_F(MovieWriterTest, SoundPassedThroughIsStoredAsTheMicrophoneGaveIt) {
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 480}, target, true);
    if (HasFatalFailure()) return;
    Feed(*this, *camera_, *writer_, 20.0, kSampleRate).run(21.5);
    finishAndWait();
    ASSERT_TRUE(heard_->failuresHeard().empty()) << heard_->failuresHeard().front().message;
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_EQ(movie->audio->codec, "pcm_s16le");
    EXPECT_EQ(movie->audio->channels, 1);
    EXPECT_EQ(movie->audio->sampleRate, kSampleRate);
    EXPECT_NEAR(movie->audio->end(), movie->video->end(), kFrameInterval);
    EXPECT_NEAR(movie->video->end() - movie->video->start(), 1.5, kFrameInterval);
}

// The measurement runs once per pause, at the time it is given: measured at 12 s while the
// next picture comes at 13 s, the movie carries on at 12 s's place and holds that second's hole.
TEST_F(MovieWriterTest, TheGapIsMeasuredOnceAfterAResumeAtTheTimeGivenAndComesOffWhatFollows) {
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 480}, target);
    if (HasFatalFailure()) return;
    Feed(*this, *camera_, *writer_, 10.0, kSampleRate).run(11.0);
    writer_->pauseRecording();
    auto at = [](double seconds) { return platform::MediaTime::withSeconds(seconds); };
    EXPECT_FALSE(writer_->interruptedHandlerWithTime(at(11.5), platform::MediaTime::zero())) << "nothing while paused";
    writer_->resumeRecording();
    EXPECT_TRUE(writer_->interruptedHandlerWithTime(at(12.0), at(kFrameInterval)));
    EXPECT_FALSE(writer_->interruptedHandlerWithTime(at(12.5), at(kFrameInterval))) << "once a pause";
    Feed(*this, *camera_, *writer_, 13.0, kSampleRate).run(14.0);
    finishAndWait();
    ASSERT_TRUE(heard_->failuresHeard().empty());
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_NEAR(movie->video->end() - movie->video->start(), 3.0, kFrameInterval);
}

// The file side of a full disk is the platform writer's test; here, what the owner hears.
TEST_F(MovieWriterTest, AFullDiskIsReportedOnceWhileRecordingAndTheFinishHearsTheSameError) {
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 640}, target);
    if (HasFatalFailure()) return;
    ::testing::internal::CaptureStderr();
    {
        // Every write past 64 KB fails as on a full disk.
        platform::testing::FileSizeLimit fullDisk(64 * 1024);
        Feed feed(*this, *camera_, *writer_, 0.0, kSampleRate);
        double fed = 0;
        while (heard_->failuresHeard().empty() && fed < 10) {
            feed.run(fed += 0.5);
            platform::RunLoop::main().drain();
        }
    }
    auto logged = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(logged.find("Problem appending pixel buffer at time: ") != std::string::npos ||
                logged.find("Problem appending audio buffer at time: ") != std::string::npos)
        << logged;

    auto failures = heard_->failuresHeard();
    ASSERT_EQ(failures.size(), 1u) << "the failure is reported while the recording runs";
    EXPECT_EQ(failures.front().domain, platform::MediaError::kDomain);
    EXPECT_EQ(failures.front().code, platform::MediaError::EncodeFailed);

    // The owner's finish hears the same error; nothing claims the movie is complete.
    std::optional<std::optional<platform::Error>> finished;
    writer_->finishRecordingWithCompletionHandler([&](std::optional<platform::Error> error) { finished = error; });
    ASSERT_TRUE(waitFor([&] { return finished.has_value(); }));
    ASSERT_TRUE(finished->has_value());
    EXPECT_EQ((*finished)->code, platform::MediaError::EncodeFailed);
    platform::RunLoop::main().drain();
    EXPECT_EQ(heard_->completedCount(), 0);
    EXPECT_EQ(heard_->failuresHeard().size(), 1u);
}

TEST_F(MovieWriterTest, AWriterThatCannotBeMadeTellsTheDelegateItWasGivenAfterwards) {
    auto target = home_ / "gone" / "video.mp4";
    auto writer = VQMovieWriter::initWithMovieURL(target, {480, 480});
    writer->setDelegate(heard_);  // as the recording base does, right after making it
    EXPECT_FALSE(writer->assetWriter());
    ASSERT_TRUE(waitFor([&] { return !heard_->failuresHeard().empty(); }));
    EXPECT_EQ(heard_->failuresHeard().front().code, platform::MediaError::EncodeFailed);

    // Later calls do nothing; the finish answers the same error, and only once is the delegate told.
    writer->startRecording();
    writer->pauseRecording();
    writer->resumeRecording();
    writer->processAudioBuffer(toneBuffer(0, 1.0));
    std::optional<std::optional<platform::Error>> finished;
    writer->finishRecordingWithCompletionHandler([&](std::optional<platform::Error> error) { finished = error; });
    ASSERT_TRUE(waitFor([&] { return finished.has_value(); }));
    EXPECT_TRUE(finished->has_value());
    EXPECT_EQ(heard_->failuresHeard().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(MovieWriterTest, SettingsTheWriterCannotHonourAreRefusedNotWrittenDifferently) {
    struct Row {
        const char* name;
        std::string fileType;
        platform::Dictionary settings;
    };
    auto h264 = RecordedMovieFormat::videoSettings({480, 480});
    auto otherCodec = h264;
    otherCodec.set("AVVideoCodecKey", "jpeg");
    auto oddSize = RecordedMovieFormat::videoSettings({481, 480});
    const Row rows[] = {
        {"another container", "AVFileTypeMPEG4", h264},
        {"another codec", "AVFileTypeQuickTimeMovie", otherCodec},
        {"an odd width", "AVFileTypeQuickTimeMovie", oddSize},
    };
    for (const auto& row : rows) {
        auto heard = std::make_shared<HeardWriter>();
        auto target = platform::paths::documents() / "video.mp4";
        auto writer = VQMovieWriter::initWithMovieURL(target, {480, 480}, row.fileType, row.settings);
        writer->setDelegate(heard);
        EXPECT_FALSE(writer->assetWriter()) << row.name;
        ASSERT_TRUE(waitFor([&] { return !heard->failuresHeard().empty(); })) << row.name;
        EXPECT_TRUE(filesIn(target.parent_path()).empty()) << row.name;
    }
}

// That a cancel leaves no file, and none after a completion, is the platform writer's test.
TEST_F(MovieWriterTest, ACancelSaysWhenWhatWasWrittenIsGoneAndReportsNoCompletion) {
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 480}, target);
    if (HasFatalFailure()) return;
    Feed(*this, *camera_, *writer_, 0.0, kSampleRate).run(0.5);
    bool cancelled = false;
    writer_->cancelRecordingWithCompletionHandler([&] { cancelled = true; });
    EXPECT_FALSE(cancelled) << "on the main thread, once the file is gone";
    ASSERT_TRUE(waitFor([&] { return cancelled; }));
    EXPECT_TRUE(filesIn(target.parent_path()).empty());
    platform::RunLoop::main().drain();
    EXPECT_EQ(heard_->completedCount(), 0);
    EXPECT_TRUE(heard_->failuresHeard().empty());
}

TEST_F(MovieWriterTest, TheCompletionIsHeardOnTheMainThreadOnlyOnceTheFileIsWhole) {
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 480}, target);
    if (HasFatalFailure()) return;
    Feed(*this, *camera_, *writer_, 0.0, kSampleRate).run(1.0);
    std::optional<platform::testing::ProbedMovie> atReport;
    heard_->onCompleted = [&] { atReport = probeMovie(target); };
    writer_->finishRecording();
    ASSERT_TRUE(waitFor([&] { return heard_->completedCount() == 1; }, 60));
    EXPECT_TRUE(heard_->completedOnMainThread);
    ASSERT_TRUE(atReport && atReport->video) << "the file is readable when the report comes";
    EXPECT_NEAR(atReport->video->end() - atReport->video->start(), 1.0, kFrameInterval);
}

TEST_F(MovieWriterTest, TheEndOfTheChainsFramesRunsTheCompletionBlockOnceOrTellsTheDelegateEachTime) {
    auto target = platform::paths::documents() / "video.mp4";
    record({480, 480}, target);
    if (HasFatalFailure()) return;
    std::atomic<int> blockRuns{0};
    writer_->setCompletionBlock([&] { ++blockRuns; });
    // The chain signals the end once for each stage the writer is detached from.
    writer_->endProcessing();
    writer_->endProcessing();
    platform::RunLoop::main().drain();
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(heard_->completedCount(), 0) << "the block stands in for the delegate";

    writer_->setCompletionBlock(nullptr);
    Feed(*this, *camera_, *writer_, 0.0, kSampleRate).run(0.5);
    writer_->endProcessing();
    writer_->endProcessing();
    EXPECT_EQ(heard_->completedCount(), 0) << "on the main thread";
    platform::RunLoop::main().drain();
    EXPECT_EQ(heard_->completedCount(), 2) << "each time, as it comes";
    EXPECT_TRUE(heard_->completedOnMainThread);
    EXPECT_TRUE(writer_->assetWriter()->isRecording()) << "nothing is finished: the owner finishes or cancels";
    EXPECT_FALSE(std::filesystem::exists(target));
    writer_->cancelRecording();
}

TEST_F(MovieWriterTest, AnOffsetCopyOfSoundMovesItsTimeAndKeepsItsSamples) {
    auto buffer = toneBuffer(0, 10.0);
    auto moved = VQMovieWriter::createOffsetSampleBuffer(buffer, platform::MediaTime::withSeconds(2.5));
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->presentationTime, 7.5);
    EXPECT_EQ(moved->samples, buffer.samples);
    EXPECT_EQ(moved->duration(), buffer.duration());
    EXPECT_FALSE(VQMovieWriter::createOffsetSampleBuffer(buffer, platform::MediaTime::invalid()));
    EXPECT_FALSE(VQMovieWriter::createOffsetSampleBuffer(platform::AudioSamples{}, platform::MediaTime::zero()));
}

TEST_F(MovieWriterTest, ThePullFeedAsksEachInputUntilItHasNoMoreAndNotWhilePaused) {
    constexpr int kFrames = 30, kBuffers = 40, kPauseAt = 10;
    auto target = platform::paths::documents() / "pulled.mp4";
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    camera_->setOutputImageOrientation(VexoVideoCamera::kPortrait);
    writer_ = VQMovieWriter::initWithMovieURL(target, {480, 480}, std::string(capture::kFileTypeQuickTimeMovie),
                                              platform::Dictionary{{"EncodingLiveVideo", 0}});
    writer_->setDelegate(heard_);
    camera_->addTarget(writer_);
    camera_->setAudioEncodingTarget(writer_);

    // A file's pictures and sound, handed over as fast as the writer takes them. The source
    // holds the feed itself after the tenth picture; its sound starts once a picture is in.
    std::atomic<int> frames{0}, buffers{0}, videoNoMore{0}, audioNoMore{0}, askedWhilePaused{0};
    std::atomic<bool> firstFrameIn{false};
    writer_->setVideoInputReadyCallback([&] {
        if (writer_->isPaused()) ++askedWhilePaused;
        if (frames == kFrames) {
            ++videoNoMore;
            return false;
        }
        int k = frames;
        camera_->processVideoSampleBuffer(cameraFrame(k, 100.0 + k * kFrameInterval));
        firstFrameIn = true;
        if (++frames == kPauseAt) writer_->setPaused(true);
        return true;
    });
    writer_->setAudioInputReadyCallback([&] {
        if (!firstFrameIn) {
            std::this_thread::yield();
            return true;
        }
        if (buffers == kBuffers) {
            ++audioNoMore;
            return false;
        }
        int j = buffers++;
        writer_->processAudioBuffer(
            toneBuffer(std::int64_t(j) * kBufferFrames, 100.0 + j * double(kBufferFrames) / kSampleRate));
        return true;
    });
    writer_->startRecording();
    writer_->enableSynchronizationCallbacks();

    ASSERT_TRUE(waitFor([&] { return writer_->isPaused(); }));
    EXPECT_EQ(frames, kPauseAt);
    writer_->setPaused(false);
    ASSERT_TRUE(waitFor([&] { return videoNoMore > 0 && audioNoMore > 0; }, 60));
    finishAndWait();
    ASSERT_EQ(heard_->completedCount(), 1);
    EXPECT_EQ(askedWhilePaused, 0);
    EXPECT_EQ(videoNoMore, 1) << "an input with no more is not asked again";
    EXPECT_EQ(audioNoMore, 1);

    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_EQ(movie->video->packets.size(), std::size_t(kFrames));
    EXPECT_NEAR(movie->video->end() - movie->video->start(), kFrames * kFrameInterval, kFrameInterval);
    EXPECT_EQ(movie->audio->codec, "aac");
}

TEST_F(MovieWriterTest, TheTransformAndMetadataGoIntoTheFileWhenAsked) {
    auto target = platform::paths::documents() / "video.mp4";
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    camera_->setOutputImageOrientation(VexoVideoCamera::kPortrait);
    writer_ = VQMovieWriter::initWithMovieURL(target, {480, 640});
    writer_->setDelegate(heard_);
    camera_->addTarget(writer_);
    EXPECT_TRUE(writer_->transform().isIdentity());
    writer_->setMetaData({{"comment", "recorded by the stand-in camera"}});
    // A quarter turn, as a player should show it.
    writer_->startRecordingInOrientation({0, 1, -1, 0, 0, 0});
    Feed(*this, *camera_, *writer_, 0.0, kSampleRate).run(0.3);
    finishAndWait();
    ASSERT_EQ(heard_->completedCount(), 1);
    auto shown = platform::MovieThumbnail::firstFrame(target.string());
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown.value().width, 640) << "the reader turned the picture";
    EXPECT_EQ(shown.value().height, 480);
    auto bytes = platform::testing::readFile(target);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_NE(text.find("recorded by the stand-in camera"), std::string_view::npos);
}

}  // namespace
}  // namespace tavo::testing
