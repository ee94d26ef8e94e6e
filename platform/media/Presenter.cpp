#include "platform/media/Presenter.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/media/FrameSink.h"
#include "platform/media/MediaPipeline.h"
#include "platform/media/MediaThreads.h"

namespace platform {
namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Longest sleep of the presenting thread; it also wakes when a frame arrives.
constexpr double kMaxWait = 0.005;
constexpr double kIdleWait = 0.02;
// Audio further than this from the clock is skipped (late) or waited for (early).
constexpr double kAudioSlack = 0.1;
// A gap between pictures larger than this is a jump, not a frame interval.
constexpr double kMaxPictureInterval = 0.5;

}  // namespace

Presenter::Presenter(std::shared_ptr<FrameSink> sink, Events events, AudioOutput* output)
    : sink_(std::move(sink)), events_(std::move(events)), output_(output) {
    if (output_) output_->addSource(this);
    MediaThreads::run([this] {
        run();
        loopEnded_.signal();
    });
}

Presenter::~Presenter() {
    if (output_) output_->removeSource(this);
    std::shared_ptr<MediaPipeline> pipeline;
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
        pipeline = pipeline_;
    }
    // The pipeline may outlive this presenter; its demuxer must not call it from now on.
    if (pipeline) pipeline->setFirstPictureHandler(nullptr);
    changed_.notify_all();
    loopEnded_.wait();
}

void Presenter::setPipeline(std::shared_ptr<MediaPipeline> pipeline, std::uint64_t generation) {
    std::shared_ptr<MediaPipeline> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(pipeline_, pipeline);
        generation_ = generation;
        serial_ = 0;
        anchorMedia_ = 0;
        anchorWall_ = wallSeconds();
        firstShown_ = started_ = stalled_ = ended_ = seekPending_ = false;
        lastPictureTime_ = -1;
        mediaEnd_ = 0;
        playing_.reset();
        // Under the lock: a picture the demuxer hands over from now on is the new item's,
        // and stays.
        sink_->clear();
    }
    // Outside the lock: the handler runs under the pipeline's lock and takes this one.
    if (previous && previous != pipeline) previous->setFirstPictureHandler(nullptr);
    if (pipeline)
        pipeline->setFirstPictureHandler([this, source = pipeline.get(), generation](const VideoFrame& picture) {
            return presentFirstPicture(source, generation, picture);
        });
    changed_.notify_all();
}

bool Presenter::presentFirstPicture(const MediaPipeline* pipeline, std::uint64_t generation,
                                    const VideoFrame& picture) {
    std::lock_guard lock(mutex_);
    // Of the current item, before any seek: a seek's first picture comes through the queue.
    if (shutdown_ || pipeline_.get() != pipeline || generation_ != generation || serial_ != 0 || firstShown_)
        return false;
    firstPictureShownLocked(&picture);
    return true;
}

void Presenter::firstPictureShownLocked(const VideoFrame* picture) {
    if (picture) {
        // The item's read-ahead waits for this picture to be on screen.
        presentLocked(*picture, [weak = std::weak_ptr<MediaPipeline>(pipeline_)] {
            if (auto shownPipeline = weak.lock()) shownPipeline->firstPictureShown();
        });
    }
    firstShown_ = true;
    if (std::exchange(seekPending_, false)) events_.seekLanded(generation_, serial_);
    events_.tick();
}

void Presenter::presentLocked(const VideoFrame& frame, std::function<void()> shown) {
    if (lastPictureTime_ >= 0 && frame.presentationTime > lastPictureTime_)
        pictureInterval_ = std::min(frame.presentationTime - lastPictureTime_, kMaxPictureInterval);
    lastPictureTime_ = frame.presentationTime;
    mediaEnd_ = std::max(mediaEnd_, frame.presentationTime + pictureInterval_);
    sink_->present(frame, std::move(shown));
}

void Presenter::setRate(float rate) {
    {
        std::lock_guard lock(mutex_);
        reanchorLocked();
        rate_ = std::max(0.0f, rate);
    }
    changed_.notify_all();
}

int Presenter::seek(double seconds) {
    int serial;
    {
        std::lock_guard lock(mutex_);
        if (!pipeline_) return -1;
        serial = serial_ = pipeline_->seek(seconds);
        anchorMedia_ = std::max(0.0, seconds);
        anchorWall_ = wallSeconds();
        if (stalled_) events_.stallChanged(generation_, false);
        firstShown_ = started_ = stalled_ = ended_ = false;
        seekPending_ = true;
        lastPictureTime_ = -1;
        mediaEnd_ = anchorMedia_;
        playing_.reset();
    }
    changed_.notify_all();
    return serial;
}

double Presenter::currentSeconds() const {
    std::lock_guard lock(mutex_);
    return pipeline_ ? nowLocked() : 0;
}

double Presenter::nowLocked() const {
    const bool running = started_ && !stalled_ && !ended_ && rate_ > 0;
    return running ? anchorMedia_ + (wallSeconds() - anchorWall_) * rate_ : anchorMedia_;
}

void Presenter::reanchorLocked() {
    anchorMedia_ = nowLocked();
    anchorWall_ = wallSeconds();
}

void Presenter::run() {
    std::unique_lock lock(mutex_);
    while (!shutdown_) {
        lock.unlock();
        double wait = step();
        lock.lock();
        if (wait > 0 && !shutdown_) changed_.wait_for(lock, std::chrono::duration<double>(wait));
    }
}

double Presenter::step() {
    std::unique_lock lock(mutex_);
    auto pipeline = pipeline_;
    if (shutdown_ || !pipeline || ended_) return kIdleWait;
    if (!pipeline->isOpen()) {
        lock.unlock();
        pipeline->waitUntilOpen(kIdleWait);
        return 0;
    }
    const bool video = pipeline->hasVideo();
    const bool audio = pipeline->hasAudio();
    auto& pictures = pipeline->videoFrames();
    auto& sound = pipeline->audioChunks();
    const int serial = serial_;

    // A frame of the stream that paces playback is at hand (or none will come).
    auto pacingFrameReady = [&] {
        return video ? pictures.front(serial) || pictures.drained(serial)
                     : sound.front(serial) || sound.drained(serial);
    };
    auto waitForPacingFrame = [&] {
        lock.unlock();
        if (video)
            pictures.waitForEntry(serial, kMaxWait);
        else
            sound.waitForEntry(serial, kMaxWait);
        return 0.0;
    };
    if (!firstShown_) {
        if (!pacingFrameReady()) return waitForPacingFrame();
        // The first picture shows at once, paused or not, as a still of where playback is. It
        // leaves the queue once it is in the sink, as every picture does (see below).
        const auto first = video ? pictures.front(serial) : std::nullopt;
        firstPictureShownLocked(first ? &*first : nullptr);
        if (first) pictures.pop(serial);
    }
    if (!started_) {
        // The clock waits for the frame after the first. Reading on only starts once the
        // first picture is on screen, and on a busy machine the next picture comes more
        // than an interval later: a clock already running would find it late through no
        // fault of the source's, and call that a stall.
        if (!pacingFrameReady()) return waitForPacingFrame();
        started_ = true;
        anchorWall_ = wallSeconds();
    }

    const double now = nowLocked();
    if (video) {
        // A picture leaves the queue once it is in the sink: a queue read empty means every
        // picture decoded so far was handed on (the decoder waits for that before it fails an
        // item whose pictures stop decoding).
        while (auto next = pictures.front(serial)) {
            if (next->presentationTime > now) break;
            presentLocked(*next);
            pictures.pop(serial);
        }
    }
    if (audio && !output_) {
        // No device: the samples fall due and go, so the clock and the end are the same.
        while (auto next = sound.front(serial)) {
            double end = next->presentationTime + next->duration();
            if (end > now) break;
            sound.pop(serial);
            mediaEnd_ = std::max(mediaEnd_, end);
        }
    }

    const bool running = started_ && !stalled_ && rate_ > 0;
    if (running) {
        // Run dry: what was presented is played out, nothing decoded is left, and the
        // demuxer waits on the source for more. An empty queue while the picture on
        // screen still has time to go, or while the demuxer is busy with anything else
        // (the first picture is decoded on its thread), is no stall.
        const bool nothingLeft = video ? !pictures.front(serial) : !sound.front(serial);
        if (nothingLeft && now >= mediaEnd_ && !pipeline->readToEnd(serial) && pipeline->waitingOnSource()) {
            reanchorLocked();
            stalled_ = true;
            events_.stallChanged(generation_, true);
        }
    } else if (stalled_) {
        const double ahead = pipeline->bufferedEnd() - anchorMedia_;
        if (pipeline->readToEnd(serial) || ahead >= kResumeAhead || pipeline->packetQueuesFull() ||
            (video && pictures.full())) {
            stalled_ = false;
            anchorWall_ = wallSeconds();
            events_.stallChanged(generation_, false);
        }
    }

    const bool drained = (!video || pictures.drained(serial)) && (!audio || sound.drained(serial));
    if (drained && running && !stalled_ && now >= mediaEnd_) {
        reanchorLocked();
        ended_ = true;
        events_.ended(generation_);
        return kIdleWait;
    }
    if (!running) return kIdleWait;
    events_.tick();

    if (video) {
        auto next = pictures.front(serial);
        if (!next) {
            lock.unlock();
            pictures.waitForEntry(serial, kMaxWait);
            return 0;
        }
        return std::clamp((next->presentationTime - now) / rate_, 0.0, kMaxWait);
    }
    return kMaxWait;
}

void Presenter::render(std::int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    const bool running = started_ && !stalled_ && !ended_ && rate_ > 0;
    if (!pipeline_ || !running || !pipeline_->hasAudio()) return;
    auto& sound = pipeline_->audioChunks();
    const double now = nowLocked();
    constexpr double rate = AudioChunk::kSampleRate;
    int written = 0;
    while (written < frames) {
        if (!playing_) {
            playing_ = sound.pop(serial_);
            playingOffset_ = 0;
            if (!playing_) break;
        }
        const auto count = static_cast<std::size_t>(playing_->frameCount());
        const double at = playing_->presentationTime + playingOffset_ / rate;
        const double cursor = now + written / rate;
        if (at < cursor - kAudioSlack) {
            playingOffset_ += static_cast<std::size_t>((cursor - at) * rate);
        } else if (at > cursor + kAudioSlack) {
            break;  // not due yet: the rest stays silent
        } else {
            auto n = std::min(static_cast<std::size_t>(frames - written), count - playingOffset_);
            std::memcpy(out + written * 2, playing_->samples.data() + playingOffset_ * 2, n * 2 * sizeof(std::int16_t));
            written += static_cast<int>(n);
            playingOffset_ += n;
        }
        if (playingOffset_ >= count) {
            mediaEnd_ = std::max(mediaEnd_, playing_->presentationTime + playing_->duration());
            playing_.reset();
        }
    }
}

}  // namespace platform
