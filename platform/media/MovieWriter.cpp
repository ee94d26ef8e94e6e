/*
 * Samples cross three stages here: a place function decides under timelineMutex_ whether a sample
 * belongs and at what movie time, a job on the serial queue hands it to the encoder, and report
 * passes the length on. Methods ending in Locked expect timelineMutex_ to be held by the caller.
 * The encoder is reached from queue jobs only, so their order is the order in the file. status_
 * and queued_ are atomic because the queue and the capture threads read them without that lock.
 * Finishes wait in finishes_ until both streams have passed the end time, then go through the same
 * queue behind the samples.
 */
#include "platform/media/MovieWriter.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ClockedWork.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

// The encoder is made first, so a target that can't be written gives an error before any writer
// exists.
Result<std::shared_ptr<MovieWriter>> MovieWriter::create(std::filesystem::path target, MovieSettings settings) {
    auto made = MovieEncoder::create(target, settings);
    if (!made) {
        logError("writer", "Error: " + made.error().message);
        return made.error();
    }
    // The constructor is private, which rules out make_shared. The shared pointer is required,
    // since the queued jobs call shared_from_this.
    return std::shared_ptr<MovieWriter>(
        new MovieWriter(std::move(target), std::move(settings), std::move(made).value()));
}

MovieWriter::MovieWriter(std::filesystem::path target, MovieSettings settings, std::unique_ptr<MovieEncoder> encoder)
    : target_(std::move(target)),
      settings_(std::move(settings)),
      queue_(DispatchQueue::serial("movie-writer")),
      encoder_(std::move(encoder)) {
    audioSampleRate_ = settings_.audioSampleRate;
    audioChannels_ = settings_.audioChannels;
}

// Queued jobs hold the writer by shared pointer, so it can't be destroyed while one of them is
// pending.
MovieWriter::~MovieWriter() = default;

// The rate is kept twice: here it decides whether sound is taken at all (0 means no sound), and
// the encoder gets its own copy on the queue. A call while recording, or with a rate or channel
// count of zero or less, changes nothing.
void MovieWriter::setHasAudioTrack(int sampleRate, int channels, bool passthrough) {
    {
        std::lock_guard lock(timelineMutex_);
        if (recording_ || sampleRate <= 0 || channels <= 0) return;
        audioSampleRate_ = sampleRate;
        audioChannels_ = channels;
    }
    queue_->async([self = shared_from_this(), sampleRate, channels, passthrough] {
        self->encoder_->setAudioFormat(sampleRate, channels, passthrough);
    });
}

bool MovieWriter::hasAudioTrack() const {
    std::lock_guard lock(timelineMutex_);
    return audioSampleRate_ > 0;
}

void MovieWriter::setDurationHandler(DurationHandler handler) {
    std::lock_guard lock(handlerMutex_);
    durationHandler_ = std::move(handler);
}

void MovieWriter::setFailureHandler(FailureHandler handler) {
    std::lock_guard lock(handlerMutex_);
    failureHandler_ = std::move(handler);
}

// Goes through the queue, as the encoder may not be touched from the caller's thread.
void MovieWriter::setTransform(const AffineTransform& transform) {
    queue_->async([self = shared_from_this(), transform] { self->encoder_->setTransform(transform); });
}

void MovieWriter::setMetadata(std::vector<std::pair<std::string, std::string>> metadata) {
    queue_->async([self = shared_from_this(), metadata = std::move(metadata)]() mutable {
        self->encoder_->setMetadata(std::move(metadata));
    });
}

void MovieWriter::startRecording() {
    {
        std::lock_guard lock(timelineMutex_);
        if (status_ != Status::Unknown) return;  // one writer records one file
        recording_ = true;
        paused_ = interrupted_ = videoWritten_ = false;
        startTime_.reset();
        timeOffset_ = writtenTimestamp_ = writtenDuration_ = 0;
        gaps_.clear();
        pausedAt_.reset();
        status_ = Status::Writing;
    }
    // begin runs later on the queue, so its failure reaches the caller through the failure handler
    // and the finish completion, not from this call.
    queue_->async([self = shared_from_this()] { self->noteFailure(self->encoder_->begin()); });
}

// A timed pause sets pausedAt_, and coversLocked goes on taking samples captured before it. An
// untimed one refuses samples from this moment and leaves interrupted_ set, so that the first
// sample after the resume measures the gap. A second pause is ignored and keeps the first one's
// time.
void MovieWriter::pauseRecording(std::optional<double> at) {
    std::lock_guard lock(timelineMutex_);
    if (paused_) return;
    paused_ = true;
    if (at) {
        // Never before the end of what was taken already (its thread may have been quicker than
        // this one, or captured it at this very time).
        pausedAt_ = std::max(*at, writtenTimestamp_ + writtenDuration_);  // the gap is known at the resume
    } else {
        interrupted_ = true;
    }
}

void MovieWriter::resumeRecording(std::optional<double> at) {
    std::lock_guard lock(timelineMutex_);
    if (!paused_) return;
    paused_ = false;
    if (pausedAt_ && at) {
        // Paused at 10 and resumed at 14 gives the gap 10 to 14, which takes 4 seconds off later
        // samples. A resume time before the pause is raised to it, giving an empty gap that drops
        // nothing and shifts nothing.
        gaps_.push_back({*pausedAt_, std::max(*at, *pausedAt_)});
    } else if (pausedAt_) {
        interrupted_ = true;  // measured at the next sample, as for an untimed pause
    }
    pausedAt_.reset();
}

bool MovieWriter::isRecording() const {
    std::lock_guard lock(timelineMutex_);
    return recording_;
}

bool MovieWriter::isPaused() const {
    std::lock_guard lock(timelineMutex_);
    return paused_;
}

// Measured to the start of the latest placed picture, so that picture's own length is not counted.
// It is 0 until a picture has been placed.
double MovieWriter::duration() const {
    std::lock_guard lock(timelineMutex_);
    if (!startTime_) return 0;
    auto latest = previousFrameTime_ ? previousFrameTime_ : previousAudioTime_;
    return latest ? *latest - *startTime_ : 0;
}

bool MovieWriter::measureGap(double time) {
    std::lock_guard lock(timelineMutex_);
    if (paused_) return false;
    currentTimestamp_ = time;
    return measureGapLocked();
}

// The first sample after a resume goes where the latest sample taken before the pause
// ended, so both streams carry on without a hole and without a repeated time.
bool MovieWriter::measureGapLocked() {
    if (!interrupted_) return false;
    // With the latest sample at 10.0 lasting 0.04 and the first one after the resume at 15.04, the
    // offset grows by 5.0 and the new sample lands at 10.04. All terms are host times, so
    // successive gaps simply add up. Whichever stream comes first measures, and both then use the
    // same offset.
    timeOffset_ += currentTimestamp_ - (writtenTimestamp_ + writtenDuration_);
    interrupted_ = false;
    return true;
}

void MovieWriter::noteTakenLocked(double duration) {
    // The two streams arrive on different threads, so an older sample may come late; it must not
    // pull the end of what was taken backwards.
    if (writtenTimestamp_ < currentTimestamp_) {
        writtenTimestamp_ = currentTimestamp_;
        writtenDuration_ = duration;
    }
}

// Answers whether there is room. Live input gets the answer at once; other input blocks until
// there is room or the recording is no longer writing, and in the latter case the true returned is
// harmless because coversLocked then refuses the sample.
bool MovieWriter::waitForRoom() {
    if (settings_.live) return queued_ < kMaxQueuedSamples;
    std::unique_lock lock(roomMutex_);
    room_.wait(lock, [&] { return queued_ < kMaxQueuedSamples || status_ != Status::Writing; });
    return true;
}

void MovieWriter::sampleDone() {
    {
        // Counting down under roomMutex_ keeps a waiter from missing the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard lock(roomMutex_);
        --queued_;
    }
    room_.notify_all();
}

std::optional<double> MovieWriter::placeVideoLocked(double time, bool ready) {
    currentTimestamp_ = time;
    if (!coversLocked(time)) return std::nullopt;
    (void)measureGapLocked();  // due or not, the frame goes on
    // The floor of 1 avoids dividing by zero. A picture dropped further down still counts as taken
    // here, so a later pause is measured from its end.
    noteTakenLocked(1.0 / std::max(settings_.frameRate, 1));
    double placed = time - offsetLocked(time);
    // The comparison uses placed times, after the gaps are taken off, so the encoder gets strictly
    // rising picture times. NaN compares false with everything and needs the separate check.
    if (!std::isfinite(placed) || (previousFrameTime_ && placed <= *previousFrameTime_)) return std::nullopt;
    if (!ready) {
        logWarning("writer", "1: Had to drop a video frame: " + std::to_string(placed));
        return std::nullopt;
    }
    // Set only after the room check, so a picture dropped for lack of room can't become the start
    // of the movie.
    if (!startTime_) startTime_ = placed;
    previousFrameTime_ = placed;
    videoWritten_ = true;
    // Each time returned must lead to one appendPlaced job, whose sampleDone counts this down
    // again; otherwise the room is lost for good.
    ++queued_;
    return placed - *startTime_;
}

std::optional<double> MovieWriter::placeAudioLocked(double time, double duration, bool ready) {
    currentTimestamp_ = time;
    if (!coversLocked(time)) return std::nullopt;
    (void)measureGapLocked();  // due or not, the buffer goes on
    double placed = time - offsetLocked(time);
    // Sound before the first picture is lost: the movie starts with a picture.
    if (!videoWritten_ || audioSampleRate_ == 0 || !std::isfinite(placed)) return std::nullopt;
    if (!ready) {
        logWarning("writer", "1: Had to drop an audio frame: " + std::to_string(placed));
        return std::nullopt;
    }
    previousAudioTime_ = placed;
    // Unlike for pictures, only sound that is really queued moves the end of what was taken.
    noteTakenLocked(duration);
    ++queued_;
    // startTime_ is known to be set: videoWritten_ was tested above, and the two are set and
    // cleared together.
    return placed - *startTime_;
}

bool MovieWriter::coversLocked(double time) const {
    if (!recording_ || status_ != Status::Writing) return false;
    if (finishAt_ && time >= *finishAt_) return false;
    // During a timed pause, samples from before pausedAt_ still pass; during an untimed one
    // nothing does.
    if (paused_ && !(pausedAt_ && time < *pausedAt_)) return false;
    // The start of a gap is left out and its end is taken: for a gap from 10 to 14, 9.99 and 14
    // pass while 10 and 13.99 do not.
    for (const auto& gap : gaps_)
        if (time >= gap.from && time < gap.to) return false;
    return true;
}

// Only gaps that ended by the sample's own time count, so a late sample is not shifted by a pause
// that came after it. With gaps 10 to 14 and 20 to 21, a sample at 19 loses 4 seconds and one at
// 21 loses 5.
double MovieWriter::offsetLocked(double time) const {
    double offset = timeOffset_;
    for (const auto& gap : gaps_)
        if (gap.to <= time) offset += gap.to - gap.from;
    return offset;
}

// The answer reserves nothing: the append decides again. Input that is not live never hears Full,
// since its append waits for room.
MovieWriter::Take MovieWriter::takesVideoAt(double time) {
    std::lock_guard lock(timelineMutex_);
    Take take = Take::Yes;
    if (!coversLocked(time)) {
        take = Take::Outside;
    } else if (settings_.live && queued_ >= kMaxQueuedSamples) {
        take = Take::Full;
    }
    // Every picture before this one has been placed: the chain hands them on in order.
    noteSeenLocked(true, time);
    return take;
}

// Called for refused samples too, because they also prove how far their stream has come. A stream
// marked as stopped or silent counts as flowing again from its next sample.
void MovieWriter::noteSeenLocked(bool video, double time) {
    (video ? videoSeen_ : audioSeen_) = std::max(video ? videoSeen_ : audioSeen_, time);
    (video ? videoHeardAt_ : audioHeardAt_) = Clock::current().monotonic();
    (video ? videoFlowing_ : audioFlowing_) = true;
    finishIfDrainedLocked();
}

void MovieWriter::inputStopped() {
    std::lock_guard lock(timelineMutex_);
    videoFlowing_ = audioFlowing_ = false;
    finishIfDrainedLocked();
}

void MovieWriter::dropSilentStreamsLocked(double now) {
    if (videoFlowing_ && now - videoHeardAt_ >= kSilentStreamSeconds) videoFlowing_ = false;
    if (audioFlowing_ && now - audioHeardAt_ >= kSilentStreamSeconds) audioFlowing_ = false;
    finishIfDrainedLocked();
}

// Keeps at most one timer running. If a finish is asked for at 50.0 and the camera was last heard
// at 49.6, the look is due at 50.6; a picture heard at 50.3 that is still before the end moves the
// next look to 51.3.
void MovieWriter::watchSilenceLocked(double now) {
    if (!finishAt_ || silenceWatched_) return;
    // The first moment a stream still waited for has been silent long enough.
    double due = now + kSilentStreamSeconds;
    if (videoFlowing_ && videoSeen_ < *finishAt_) due = std::min(due, videoHeardAt_ + kSilentStreamSeconds);
    if (audioFlowing_ && audioSampleRate_ > 0 && audioSeen_ < *finishAt_)
        due = std::min(due, audioHeardAt_ + kSilentStreamSeconds);
    silenceWatched_ = true;
    // The weak pointer lets the writer go while a timer is pending.
    RunLoop::main().after(std::max(due - now, 0.0), [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard lock(self->timelineMutex_);
        self->silenceWatched_ = false;
        const double at = Clock::current().monotonic();
        self->dropSilentStreamsLocked(at);
        self->watchSilenceLocked(at);
    });
}

// A stream that isn't flowing, which includes one that never delivered, holds nothing up; the same
// goes for sound when there is no audio rate.
void MovieWriter::finishIfDrainedLocked() {
    if (!finishAt_) return;
    const bool pictures = !videoFlowing_ || videoSeen_ >= *finishAt_;
    const bool sound = !audioFlowing_ || audioSampleRate_ == 0 || audioSeen_ >= *finishAt_;
    if (!pictures || !sound) return;
    recording_ = false;
    releaseFinishesLocked(pictureEndLocked(*finishAt_));
}

// Started at 100 with a gap from 110 to 114, a finish at 120 ends the pictures at 16. If a timed
// pause began at 118, they end there, at 14. An untimed pause has no known capture time and gives
// none.
std::optional<double> MovieWriter::pictureEndLocked(double at) const {
    if (!startTime_ || (paused_ && !pausedAt_)) return std::nullopt;
    const double end = paused_ ? std::min(*pausedAt_, at) : at;
    return end - offsetLocked(end) - *startTime_;
}

// On the queue.
template <typename Append>
void MovieWriter::appendPlaced(bool video, double time, Append append) {
    if (status_ != Status::Writing) {
        // Taken for writing, but the recording failed or was cancelled before its turn.
        logWarning("writer", (video ? "2: Had to drop a video frame: " : "2: Had to drop an audio frame ") +
                                 std::to_string(time));
    } else if (auto appended = append(); !appended) {
        logError("writer",
                 (video ? "Problem appending pixel buffer at time: " : "Problem appending audio buffer at time: ") +
                     std::to_string(time));
        noteFailure(appended);
    }
    // Runs on every path, appended or not, to give back the room counted when the sample was
    // placed.
    sampleDone();
}

// A sample is placed and queued under one hold of the timeline, so that a timed finish queued
// meanwhile comes after it.
template <typename Frame>
void MovieWriter::enqueueVideo(Frame frame, double hostTime) {
    // Waits before taking timelineMutex_: the queue's jobs need that lock too, and waiting with it
    // held could stop the very work that makes room.
    bool ready = waitForRoom();
    std::lock_guard lock(timelineMutex_);
    auto movieTime = placeVideoLocked(hostTime, ready);
    noteSeenLocked(true, hostTime);
    if (!movieTime) return;
    // The picture's own work (the camera frame it was drawn from) ends when this returns.
    queue_->async(
        [self = shared_from_this(), frame = std::move(frame), time = *movieTime, work = ClockedWork::begin()] {
            self->appendPlaced(true, time, [&] { return self->encoder_->appendVideo(frame, time); });
            bool soundBehind;
            {
                std::lock_guard lock(self->timelineMutex_);
                soundBehind = !self->previousAudioTime_ || *self->previousAudioTime_ < *self->previousFrameTime_;
            }
            // While sound is level with or ahead of the pictures, its own reports already cover
            // this length.
            if (soundBehind) self->report(time);
        });
}

void MovieWriter::appendVideoFrame(const VideoFrame& bgra, double hostTime) { enqueueVideo(bgra, hostTime); }

void MovieWriter::appendCameraFrame(const CameraFrame& nv12) { enqueueVideo(nv12, nv12.presentationTime); }

void MovieWriter::processAudioBuffer(const AudioSamples& sound) {
    std::optional<double> movieTime;
    {
        bool ready = waitForRoom();
        std::lock_guard lock(timelineMutex_);
        movieTime = placeAudioLocked(sound.presentationTime, sound.duration(), ready);
        // Queued before noteSeenLocked, which may queue the finishes.
        if (movieTime)
            queue_->async([self = shared_from_this(), sound, time = *movieTime] {
                self->appendPlaced(false, time, [&] { return self->encoder_->appendAudio(sound, time); });
            });
        noteSeenLocked(false, sound.presentationTime);
    }
    // Reported after the timeline lock is released, so the duration handler may call duration() or
    // isPaused().
    if (movieTime) report(*movieTime);
}

// Under the lock, so that the lengths leave in the order they rise in, whichever thread hands
// them on.
void MovieWriter::report(double seconds) {
    // The handler runs with this lock held, so it must not set a handler on the same writer.
    std::lock_guard lock(handlerMutex_);
    if (seconds < reported_) return;
    reported_ = seconds;
    if (durationHandler_) durationHandler_(seconds);
}

// On the queue. Half a movie is worth nothing and may be holding the last of the disk, so
// it goes at once; finish later answers the error the encoder keeps.
void MovieWriter::noteFailure(const Result<void>& outcome) {
    if (outcome) return;
    auto expected = Status::Writing;
    // Only the change from Writing to Failed gets through, so the handler is told once and a
    // cancel is never overwritten by a failure.
    if (status_.compare_exchange_strong(expected, Status::Failed)) {
        logError("writer", "the recording failed: " + outcome.error().message);
        encoder_->cancel();
        FailureHandler handler;
        {
            std::lock_guard lock(handlerMutex_);
            handler = failureHandler_;
        }
        if (handler) RunLoop::main().post([handler, error = outcome.error()] { handler(error); });
        std::lock_guard lock(timelineMutex_);
        releaseFinishesLocked(std::nullopt);  // a finish waiting for samples answers the failure
    }
    // Wakes input waiting for room, which would otherwise wait on a recording that has ended.
    room_.notify_all();
}

void MovieWriter::finishRecording(Completion completion, std::optional<double> at) {
    std::lock_guard lock(timelineMutex_);
    finishes_.push_back(std::move(completion));
    if (at && recording_ && status_ == Status::Writing) {
        const double end = std::max(*at, writtenTimestamp_ + writtenDuration_);  // never before what was taken
        // With several timed finishes the earliest end wins, and all their completions are
        // answered together.
        finishAt_ = finishAt_ ? std::min(*finishAt_, end) : end;
        const double now = Clock::current().monotonic();
        // Silent streams go first: if that already releases the finish, finishAt_ is empty and
        // watchSilenceLocked starts no timer.
        dropSilentStreamsLocked(now);
        watchSilenceLocked(now);
        return;
    }
    // Now: a timed finish still waiting ends here too, with what has come.
    recording_ = false;
    releaseFinishesLocked(finishAt_ ? pictureEndLocked(*finishAt_) : std::nullopt);
}

// Each completion gets its own job. The first closes the file, and later ones find Completed and
// answer success without closing it again.
void MovieWriter::releaseFinishesLocked(std::optional<double> pictureEnd) {
    finishAt_.reset();
    for (auto& completion : finishes_)
        queue_->async(
            [self = shared_from_this(), completion = std::move(completion), pictureEnd, work = ClockedWork::begin()] {
                Result<void> result;
                switch (self->status_.load()) {
                    case Status::Completed: break;
                    case Status::Cancelled:
                        result = MediaError::make(MediaError::EncodeFailed, "the recording was cancelled");
                        break;
                    // Failed comes here as well, so the encoder's finish supplies the error.
                    default:
                        result = self->encoder_->finish(pictureEnd);
                        self->status_ = result ? Status::Completed : Status::Failed;
                        if (result && pictureEnd) self->report(*pictureEnd);
                }
                if (!result) logError("writer", "the movie could not be finished: " + result.error().message);
                if (completion) RunLoop::main().post([completion, result] { completion(result); });
            });
    finishes_.clear();
}

void MovieWriter::cancelRecording(std::function<void()> done) {
    {
        std::lock_guard lock(timelineMutex_);
        // A finished file is kept, yet done still runs, so the caller always gets its answer.
        if (status_ == Status::Completed) {  // the movie is whole: nothing to take back
            if (done) RunLoop::main().post(done);
            return;
        }
        recording_ = paused_ = interrupted_ = videoWritten_ = false;
        startTime_.reset();
        timeOffset_ = writtenTimestamp_ = writtenDuration_ = 0;
        gaps_.clear();
        pausedAt_.reset();
        // Set before the finishes are released, so their jobs find Cancelled, and samples already
        // queued are skipped instead of appended.
        status_ = Status::Cancelled;
        releaseFinishesLocked(std::nullopt);  // a finish waiting for samples answers the cancel
    }
    room_.notify_all();
    // Removal takes its turn on the queue, so it can't run in the middle of an append.
    queue_->async([self = shared_from_this(), done = std::move(done)] {
        self->encoder_->cancel();
        if (done) RunLoop::main().post(done);
    });
}

}  // namespace platform
