#pragma once
// Records camera pictures and microphone sound into one movie across pauses: the platform
// side of the camera's writer. Pictures (BGRA from the GPU chain, or NV12 straight from the
// camera) come from one thread and sound from another, each with its host time; the writer
// lays them on the movie's timeline and encodes on its own serial queue (MovieEncoder).
//
// - The movie starts at the first picture; sound from before it is dropped.
// - A pause writes nothing. At the first sample after a resume the writer measures the
//   gap (that sample's time, less the end of the latest sample taken for writing) and from
//   then on takes the sum of all gaps off every time, so the movie plays straight through.
// - Pause, resume and finish may instead be given the capture time they happen at (live
//   capture, whose samples carry host times). Then what a sample's time says decides, not when
//   it arrives: a sample captured before a pause or the finish is taken even when it comes
//   after (the pictures lag behind the sound through the GPU chain, more so on a loaded
//   machine), one captured during a pause is not, and the gap is exactly the pause's span. A
//   timed finish closes the file only once each stream has delivered a sample from its time on,
//   its source stopped (inputStopped) or it has been silent for kSilentStreamSeconds of the
//   app's clock (a camera that stopped delivering while its session still runs), and the last
//   picture then lasts until the recording's end: the movie is as long as the time recorded,
//   however the machine was loaded. The silence is watched by a timer on the main run loop.
// - A picture whose time is invalid or not after the previous picture's is dropped.
// - No capture thread waits for the encoder: a picture or buffer that finds more than a
//   few samples still queued is dropped ("not ready for more data"). Input that is not
//   live (settings.live off: a file, a benchmark) waits for room instead.
// - After each sample the recorded length so far (pauses excluded) goes to the duration
//   handler: at once on the sound's thread, after the append on the writer queue for pictures.
// - finish and cancel return at once. finish's completion runs on the main run loop after
//   the file is closed and in place, with nothing or the error that ended the recording (a
//   full disk, a folder that cannot be written, nothing recorded); on an error no file is
//   left. A timed finish hands the recorded length to the duration handler once more just
//   before. cancel removes what was written, then runs its own completion there.
// - The duration handler hears lengths in rising order only.
// - A recording that fails part way (a full disk, an encoder error) stops taking samples,
//   removes what it wrote at once and tells the failure handler, once, on the main run loop;
//   finish then answers the same error.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/MovieEncoder.h"

namespace platform {

class MovieWriter : public std::enable_shared_from_this<MovieWriter> {
public:
    enum class Status { Unknown, Writing, Completed, Failed, Cancelled };
    // On the main thread, with the movie's outcome.
    using Completion = std::function<void(Result<void>)>;
    using DurationHandler = std::function<void(double seconds)>;
    using FailureHandler = std::function<void(Error)>;

    // Fails at once when the file cannot be made in the target's folder.
    static Result<std::shared_ptr<MovieWriter>> create(std::filesystem::path target, MovieSettings settings);
    ~MovieWriter();

    // Sound at this rate and channel count (before startRecording); none without it. Passed
    // through, it is stored as it comes (16-bit PCM) rather than encoded as AAC mono.
    void setHasAudioTrack(int sampleRate, int channels = 1, bool passthrough = false);
    bool hasAudioTrack() const;
    void setDurationHandler(DurationHandler handler);
    void setFailureHandler(FailureHandler handler);
    // The pictures' transform and the movie's metadata (before startRecording).
    void setTransform(const AffineTransform& transform);
    void setMetadata(std::vector<std::pair<std::string, std::string>> metadata);

    void startRecording();
    // `at`: the capture time of the pause or resume (see above); none: the moment of the call.
    void pauseRecording(std::optional<double> at = std::nullopt);
    void resumeRecording(std::optional<double> at = std::nullopt);
    // The gap measurement that the first sample after a resume runs before it is placed, with
    // `time` as that sample's: from then on the time from the end of the latest sample taken
    // before the pause to `time` comes off every later time. Answers whether a gap was measured
    // (false while paused, or when none is due). Any thread.
    bool measureGap(double time);
    // `at`: the capture time the recording ends at; the file is closed once what was captured
    // before it has come.
    void finishRecording(Completion completion, std::optional<double> at = std::nullopt);
    // `done` runs on the main run loop once what was written is gone.
    void cancelRecording(std::function<void()> done = {});
    // No more samples come until a source is attached again: a timed finish stops waiting for
    // them. Any thread.
    void inputStopped();

    // Whether a picture captured at `time` would be taken now, asked before it is drawn. A
    // picture refused here still counts as delivered for a timed finish.
    enum class Take { Yes, Outside, Full };
    Take takesVideoAt(double time);

    void appendVideoFrame(const VideoFrame& bgra, double hostTime);
    void appendCameraFrame(const CameraFrame& nv12);
    void processAudioBuffer(const AudioSamples& sound);

    Status status() const { return status_; }
    // Whether a sample handed over now would be taken rather than dropped (live input).
    bool isReadyForMoreMediaData() const { return queued_ < kMaxQueuedSamples; }
    bool isRecording() const;
    bool isPaused() const;
    // The recorded length so far, pauses excluded.
    double duration() const;
    const std::filesystem::path& target() const { return target_; }

    // How many samples may wait on the writer queue before new ones are dropped.
    static constexpr int kMaxQueuedSamples = 8;
    // A stream that delivered nothing for this long no longer holds a timed finish.
    static constexpr double kSilentStreamSeconds = 1.0;

private:
    MovieWriter(std::filesystem::path target, MovieSettings settings, std::unique_ptr<MovieEncoder> encoder);

    // A span of capture time left out by a timed pause.
    struct Gap {
        double from;
        double to;
    };

    // The movie time of a sample, or none when it is to be dropped; `ready`: there is room.
    std::optional<double> placeVideoLocked(double time, bool ready);
    std::optional<double> placeAudioLocked(double time, double duration, bool ready);
    // Whether a sample captured at `time` belongs to the recording.
    bool coversLocked(double time) const;
    // What comes off a sample captured at `time`: the measured gaps and the timed pauses before it.
    double offsetLocked(double time) const;
    // A sample of a stream reached the writer: a timed finish may be due.
    void noteSeenLocked(bool video, double time);
    void finishIfDrainedLocked();
    // A timed finish no longer waits for a stream silent since kSilentStreamSeconds before
    // `now`; while it still waits, the next look is scheduled on the main run loop.
    void dropSilentStreamsLocked(double now);
    void watchSilenceLocked(double now);
    // Queues the pending finishes, the movie's pictures lasting until `pictureEnd` when given.
    void releaseFinishesLocked(std::optional<double> pictureEnd);
    // The movie time at which a timed finish at `at` ends the pictures.
    std::optional<double> pictureEndLocked(double at) const;
    bool measureGapLocked();
    void noteTakenLocked(double duration);
    template <typename Frame>
    void enqueueVideo(Frame frame, double hostTime);
    void report(double seconds);
    void noteFailure(const Result<void>& outcome);
    // Appends a placed picture or sound buffer (`video` says which), unless the recording ended
    // meanwhile; a failed append fails the recording.
    template <typename Append>
    void appendPlaced(bool video, double time, Append append);

    std::filesystem::path target_;
    MovieSettings settings_;
    std::shared_ptr<DispatchQueue> queue_;
    std::unique_ptr<MovieEncoder> encoder_;  // used on the queue only

    mutable std::mutex timelineMutex_;  // held for a few sums, never across encoding
    bool recording_ = false;
    bool paused_ = false;
    bool interrupted_ = false;
    bool videoWritten_ = false;
    std::optional<double> startTime_;
    double timeOffset_ = 0;
    double currentTimestamp_ = 0;
    double writtenTimestamp_ = 0;  // host time of the latest sample taken for writing
    double writtenDuration_ = 0;   // and its length
    std::optional<double> previousFrameTime_;
    std::optional<double> previousAudioTime_;
    std::vector<Gap> gaps_;             // the timed pauses that ended, in order
    std::optional<double> pausedAt_;    // a timed pause: what was captured before still counts
    std::optional<double> finishAt_;    // a timed finish waiting for what was captured before it
    std::vector<Completion> finishes_;  // finishes not queued yet
    // The latest capture time each stream delivered, when that was on the app's clock, and
    // whether its source still delivers.
    double videoSeen_ = 0;
    double audioSeen_ = 0;
    double videoHeardAt_ = 0;
    double audioHeardAt_ = 0;
    bool videoFlowing_ = false;
    bool audioFlowing_ = false;
    bool silenceWatched_ = false;  // a look at the streams' silence is scheduled
    int audioSampleRate_ = 0;
    int audioChannels_ = 1;

    bool waitForRoom();
    void sampleDone();

    std::mutex roomMutex_;
    std::condition_variable room_;
    std::atomic<int> queued_{0};
    std::atomic<Status> status_{Status::Unknown};
    std::mutex handlerMutex_;  // the handlers: set on the main thread, read by the queues
    DurationHandler durationHandler_;
    double reported_ = 0;  // the longest length reported
    FailureHandler failureHandler_;
};

}  // namespace platform
