#pragma once
// The camera's movie writer: the last stage of the GPU chain and the audio target of the
// capture source. One writer records one file (the recording base makes a new one per
// recording), across any number of pauses.
//
// - Pictures: each frame the chain hands in is drawn at the writer's own size, turned by the
//   rotation the chain gave, into BGRA on the processing queue, and handed with its capture
//   time to the platform's writer (the asset writer), which lays it on the movie's timeline
//   and encodes it on its own serial queue. A frame that comes while the writer is not
//   recording, is paused, or cannot take more (live input) is dropped before it is drawn.
// - The camera's pause, resume and finish go by capture time (the AtTime operations): what
//   was captured before a pause or the finish is written even when the chain hands it over
//   later, and the finish closes the file only once it has all come, so a loaded machine
//   makes a movie exactly as long as an idle one. The camera's owner says when its capture
//   stops (captureStopped), so that a finish does not wait for pictures that cannot come, and
//   a stream that has been silent for a second no longer holds the finish either.
// - Sound: the capture source's buffers go straight to the asset writer on the audio queue.
// - The timeline starts at the first picture; sound before it is dropped. At the first
//   sample after a resume the pause is measured, and from then on the sum of the pauses is
//   taken off both streams. Repeated, invalid and indefinite picture times are dropped.
// - The recorded movie format is RecordedMovieFormat's.
//
// Reports (VQMovieWriterDelegate): the recorded length after each written sample; and the
// outcome of the recording exactly once, on the main thread, when it is known:
// movieRecordingCompleted once the finished file is closed and under its name, or
// movieRecordingFailedWithError as soon as the movie cannot be written (the writer could not
// be made, the disk filled up, the encoder failed, the finish failed). After a failure no
// file is left, neither under its name nor half-written beside it. finish and cancel return
// at once; a handler given to either runs on the main thread once the work is done, and a
// finish handler hears the outcome in place of the delegate. Owners act on these reports,
// never on the return of finish. The end of the chain's frames (endProcessing) runs the
// completion block once, or else tells the delegate's movieRecordingCompleted each time it
// comes, without finishing anything: the recording ends only by finish or cancel.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/recording/MoviePullFeed.h"
#include "app/recording/VQMovieWriterDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/gl/ImageInput.h"
#include "platform/gl/PixelReader.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"
#include "platform/media/MediaTime.h"
#include "platform/media/MovieWriter.h"

namespace tavo {

class VQMovieWriter : public platform::Object, public platform::ImageInput {
    TAVO_OBJECT(VQMovieWriter, platform::Object)
    struct Passkey {};

public:
    using CompletionHandler = std::function<void(std::optional<platform::Error>)>;
    using CompletionBlock = std::function<void()>;
    using FailureBlock = std::function<void(const platform::Error&)>;
    using Metadata = std::vector<std::pair<std::string, std::string>>;

    // A QuickTime movie with the default settings.
    static std::shared_ptr<VQMovieWriter> initWithMovieURL(std::filesystem::path movieURL, platform::Size size);
    // Settings: the video settings (RecordedMovieFormat's keys), plus "EncodingLiveVideo"
    // (a number) for input that is not live; none gives the defaults.
    static std::shared_ptr<VQMovieWriter> initWithMovieURL(std::filesystem::path movieURL, platform::Size size,
                                                           std::string fileType,
                                                           std::optional<platform::Dictionary> outputSettings);
    VQMovieWriter(Passkey, std::filesystem::path movieURL, platform::Size size, std::string fileType);
    ~VQMovieWriter() override;
    // Frames and reports hold on to it.
    VQMovieWriter(const VQMovieWriter&) = delete;
    VQMovieWriter& operator=(const VQMovieWriter&) = delete;

    // Makes the asset writer; a failure is reported (and logged) and later calls do nothing.
    void initializeMovieWithOutputSettings(const std::optional<platform::Dictionary>& settings);
    // Asks for the sound track, before startRecording: AAC mono at the audio hardware's rate
    // unless settings (RecordedMovieFormat's audio keys) are given.
    void setHasAudioTrack(bool hasAudioTrack);
    void setHasAudioTrack(bool hasAudioTrack, const std::optional<platform::Dictionary>& audioSettings);

    // Main thread.
    void startRecording();
    // Kept for callers to come; nothing in the app calls it yet.
    void startRecordingInOrientation(const platform::AffineTransform& transform);
    void pauseRecording();
    void resumeRecording();
    // By the capture clock (host time) of live input: see above.
    void pauseRecordingAtTime(platform::MediaTime time);
    void resumeRecordingAtTime(platform::MediaTime time);
    void finishRecordingAtTime(platform::MediaTime time, CompletionHandler handler = nullptr);
    // The capture source stopped or was let go: nothing more comes until one is attached again.
    void captureStopped();
    void cancelRecording();
    // `handler` runs on the main thread once what was written is gone.
    void cancelRecordingWithCompletionHandler(std::function<void()> handler);
    void finishRecording();
    void finishRecordingWithCompletionHandler(CompletionHandler handler);

    // The capture source's audio queue.
    void processAudioBuffer(const platform::AudioSamples& buffer);
    // Tells the delegate the recorded length, given the latest written time on the movie's
    // timeline; on the calling thread.
    void calculateDurationWithNewTime(double movieSeconds);
    // The gap measurement that every sample after a resume runs before it is written, with the
    // sample's capture time: the time since the end of the latest sample taken before the pause
    // joins the offset taken off every later sample, so the file plays on without a hole or a
    // repeated time. The first sample's own `duration` plays no part in that (measured with it
    // instead of the previous sample's, a picture would land on the previous one's time and be
    // dropped as a repeat). Answers whether a gap was due; nothing is due while paused.
    // Kept for callers to come; nothing in the app calls it yet.
    bool interruptedHandlerWithTime(platform::MediaTime time, platform::MediaTime duration);
    // The buffer with its time moved back by `offset`, the same samples shared; none for an
    // invalid offset or a buffer without samples.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::optional<platform::AudioSamples> createOffsetSampleBuffer(const platform::AudioSamples& buffer,
                                                                          platform::MediaTime offset);

    // The pull-driven feed (MoviePullFeed), for a source that is not a camera; main thread.
    using InputReadyCallback = MoviePullFeed::InputReadyCallback;
    // Kept for callers to come; nothing in the app calls these yet.
    void setVideoInputReadyCallback(InputReadyCallback callback) { pullFeed_.setVideoCallback(std::move(callback)); }
    void setAudioInputReadyCallback(InputReadyCallback callback) { pullFeed_.setAudioCallback(std::move(callback)); }
    void enableSynchronizationCallbacks() { pullFeed_.enable(assetWriter_); }
    // Holds the pull-driven feed; the camera's samples do not look at it.
    bool isPaused() const { return pullFeed_.isPaused(); }
    void setPaused(bool paused) { pullFeed_.setPaused(paused); }

    // The latest written time less the start, zero before the first picture.
    platform::MediaTime duration() const;
    const Metadata& metaData() const { return metaData_; }
    // Kept for callers to come; nothing in the app calls it yet.
    void setMetaData(Metadata metaData);
    // The pictures' display transform (all zero without an asset writer).
    platform::AffineTransform transform() const;
    void setTransform(const platform::AffineTransform& transform);

    // ImageInput: called on the processing queue.
    void setInputFramebuffer(std::shared_ptr<platform::Framebuffer> framebuffer, int textureIndex) override;
    void setInputSize(platform::GLSize size, int textureIndex) override {}  // drawn at its own size
    void setInputRotation(platform::ImageRotation rotation, int textureIndex) override;
    // The video size while the frames come upright: a stage before may draw them at that size,
    // and they are then read back as they are.
    platform::GLSize maximumOutputSize() const override;
    void newFrameReadyAtTime(platform::FrameTime time, int textureIndex) override;
    void endProcessing() override;
    bool enabled() const override { return enabled_; }

    const std::shared_ptr<platform::MovieWriter>& assetWriter() const { return assetWriter_; }
    const std::filesystem::path& movieURL() const { return movieURL_; }
    const std::string& fileType() const { return fileType_; }
    platform::Size videoSize() const { return videoSize_; }
    // Kept for callers to come; nothing in the app calls it yet.
    bool encodingLiveVideo() const { return encodingLiveVideo_; }
    bool hasAudioTrack() const { return hasAudioTrack_; }
    // Sound written as the microphone gives it (16-bit PCM at its rate and channel count)
    // instead of AAC; takes effect at the next setHasAudioTrack. Off at creation.
    // Kept for callers to come; nothing in the app calls these yet.
    bool shouldPassthroughAudio() const { return shouldPassthroughAudio_; }
    void setShouldPassthroughAudio(bool passthrough) { shouldPassthroughAudio_ = passthrough; }
    // Asks that each sound buffer be given up once it is written or dropped. Off at creation.
    // Buffers share their samples, and the writer lets go of its share at that point whatever
    // this says, so the flag is only kept for callers that set it.
    // Kept for callers to come; nothing in the app calls these yet.
    bool shouldInvalidateAudioSampleWhenDone() const { return shouldInvalidateAudioSampleWhenDone_; }
    void setShouldInvalidateAudioSampleWhenDone(bool invalidate) { shouldInvalidateAudioSampleWhenDone_ = invalidate; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Run by the end of the chain's processing (once), in place of telling the delegate.
    void setCompletionBlock(CompletionBlock block);
    // Run with the failure in place of the delegate's movieRecordingFailedWithError.
    // Kept for callers to come; nothing in the app calls it yet.
    void setFailureBlock(FailureBlock block);
    std::shared_ptr<VQMovieWriterDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VQMovieWriterDelegate> delegate);

private:
    void fail(platform::Error error);
    void reportFailure(const platform::Error& error);
    void recordingEnded(std::optional<platform::Error> error, const CompletionHandler& handler);
    void appendFrame(platform::PixelReader::Pixels pixels, platform::GLSize size, platform::FrameTime time);
    void finish(std::optional<double> at, CompletionHandler handler);

    const std::filesystem::path movieURL_;
    const platform::Size videoSize_;
    const std::string fileType_;
    bool encodingLiveVideo_ = true;                       // fixed once the asset writer is made
    std::shared_ptr<platform::MovieWriter> assetWriter_;  // owned; none when it could not be made
    std::optional<platform::Error> creationError_;        // why there is no asset writer
    // Draws the frames at the writer's size into BGRA; none without a GPU. Its calls run on the
    // processing queue.
    std::shared_ptr<platform::PixelReader> renderer_;
    bool hasAudioTrack_ = false;                        // main thread
    bool shouldPassthroughAudio_ = false;               // main thread
    bool shouldInvalidateAudioSampleWhenDone_ = false;  // main thread
    Metadata metaData_;                                 // main thread
    platform::AffineTransform transform_;               // main thread
    std::atomic<bool> enabled_{true};
    std::atomic<bool> alreadyFinished_{false};  // the completion block ran

    mutable std::mutex callbacksMutex_;  // the main thread sets these, the queues read them
    std::weak_ptr<VQMovieWriterDelegate> delegate_;
    CompletionBlock completionBlock_;
    FailureBlock failureBlock_;

    bool outcomeReported_ = false;  // main thread: the outcome goes out once

    MoviePullFeed pullFeed_;
};

}  // namespace tavo
