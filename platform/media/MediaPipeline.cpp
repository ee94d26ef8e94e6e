#include "platform/media/MediaPipeline.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/MediaSource.h"
#include "platform/media/MediaThreads.h"

namespace platform {
namespace {

// Waits for the loops of stopped pipelines, so stopping never waits on the caller's thread.
DispatchQueue& reaper() {
    static auto queue = DispatchQueue::serial("media.reaper");
    return *queue;
}

// Frames just before a seek target are kept when they fall within this margin (rounding
// of time bases).
constexpr double kSeekTolerance = 0.001;

double seconds(std::int64_t stamp, const AVStream* stream) {
    return stamp == AV_NOPTS_VALUE ? std::numeric_limits<double>::quiet_NaN() : stamp * av_q2d(stream->time_base);
}

bool pictureBeforeTarget(const VideoFrame& frame, double target) {
    return frame.presentationTime < target - kSeekTolerance;
}

}  // namespace

std::shared_ptr<MediaPipeline> MediaPipeline::start(std::string address, StatusHandler handler) {
    std::shared_ptr<MediaPipeline> pipeline(new MediaPipeline(std::move(address), std::move(handler)));
    pipeline->started_ = true;
    // The demuxer first: opening the address is the longest step to the first picture.
    for (auto loop : {&MediaPipeline::demuxLoop, &MediaPipeline::videoLoop, &MediaPipeline::audioLoop}) {
        MediaThreads::run([p = pipeline.get(), loop] {
            (p->*loop)();
            p->loopEnded_.signal();
        });
    }
    return pipeline;
}

MediaPipeline::MediaPipeline(std::string address, StatusHandler handler)
    : address_(std::move(address)), handler_(std::move(handler)) {}

MediaPipeline::~MediaPipeline() {
    if (!started_) return;
    stop();  // the owner forgot: stop here, waiting for the loops
}

void MediaPipeline::stop() {
    stopped_ = true;
    {
        std::lock_guard lock(seekMutex_);
        seekChanged_.notify_all();
    }
    endFirstPictureHold();
    videoPackets_.abort();
    audioPackets_.abort();
    videoFrames_.abort();
    audioChunks_.abort();
    if (!std::exchange(started_, false)) return;
    if (auto self = weak_from_this().lock()) {
        reaper().async([self] { self->waitForLoops(); });
    } else {
        waitForLoops();  // from the destructor
    }
}

void MediaPipeline::waitForLoops() {
    for (int loop = 0; loop < kLoops; ++loop) loopEnded_.wait();
}

int MediaPipeline::seek(double seconds) {
    int serial;
    {
        std::lock_guard lock(seekMutex_);
        pendingSeek_ = std::max(0.0, seconds);
        serial = ++latestSerial_;
        seekChanged_.notify_all();
    }
    endFirstPictureHold();
    return serial;
}

void MediaPipeline::waitUntilOpen(double seconds) const {
    std::unique_lock lock(openMutex_);
    openChanged_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return open_.load(); });
}

bool MediaPipeline::waitingOnSource() const {
    if (!readingSource_) return false;
    return hasVideo_ ? videoPackets_.starved() : audioPackets_.starved();
}

bool MediaPipeline::packetQueuesFull() const {
    return videoPackets_.bytes() + audioPackets_.bytes() >= kMaxQueuedBytes;
}

void MediaPipeline::report(const Result<Info>& status) {
    if (!stopped_ && handler_) handler_(status);
}

void MediaPipeline::demuxLoop() {
    auto opened = MediaSource::open(address_, &stopped_);
    if (!opened) {
        report(opened.error());
        return;
    }
    auto context = std::move(opened).value();
    AVFormatContext* format = context.get();

    const double timelineStart =
        format->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(format->start_time) / AV_TIME_BASE;
    int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex >= 0 && (format->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC)) videoIndex = -1;
    int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    if (videoIndex >= 0) {
        auto made = VideoDecoder::create(format->streams[videoIndex], timelineStart, true);
        if (made)
            videoDecoder_ = std::move(made).value();
        else
            videoIndex = -1;
    }
    // With a picture to show first, the sound's decoder is made once that picture is out:
    // its codec and resampler cost more than the picture's own decoder, and the sound waits
    // for the picture anyway.
    const bool soundAfterPicture = videoIndex >= 0 && audioIndex >= 0;
    if (soundAfterPicture && !avcodec_find_decoder(format->streams[audioIndex]->codecpar->codec_id)) audioIndex = -1;
    if (audioIndex >= 0 && !soundAfterPicture && !makeAudioDecoder(*format->streams[audioIndex], timelineStart))
        audioIndex = -1;
    if (videoIndex < 0 && audioIndex < 0) {
        report(MediaError::make(MediaError::NoPlayableStream, "no playable stream"));
        return;
    }
    hasVideo_ = videoIndex >= 0;
    hasAudio_ = audioIndex >= 0;
    const double duration = format->duration == AV_NOPTS_VALUE || format->duration <= 0
                                ? std::numeric_limits<double>::quiet_NaN()
                                : static_cast<double>(format->duration) / AV_TIME_BASE;
    {
        std::lock_guard lock(openMutex_);
        open_ = true;
    }
    openChanged_.notify_all();
    report(Info{duration, hasVideo_, hasAudio_});

    int serial = 0;
    bool ended = false;
    AVPacket* packet = av_packet_alloc();
    std::vector<AVPacket*> heldSound;
    if (hasVideo_) heldSound = decodeFirstPicture(format, packet, videoIndex, audioIndex, timelineStart);
    if (audioIndex >= 0 && !audioDecoder_ && !makeAudioDecoder(*format->streams[audioIndex], timelineStart)) {
        audioIndex = -1;
        hasAudio_ = false;  // the item plays as a silent one
    }
    for (AVPacket* owned : heldSound) {
        if (audioIndex >= 0)
            audioPackets_.push(owned, 0);
        else
            av_packet_free(&owned);
    }
    while (!stopped_) {
        std::optional<double> target;
        {
            std::unique_lock lock(seekMutex_);
            if ((ended || packetQueuesFull()) && !pendingSeek_ && !stopped_)
                seekChanged_.wait_for(lock, std::chrono::milliseconds(ended ? 200 : 10));
            if (stopped_) break;
            if (pendingSeek_) {
                target = std::exchange(pendingSeek_, std::nullopt);
                serial = latestSerial_;
            }
        }
        if (target) {
            auto stamp = static_cast<std::int64_t>((*target + timelineStart) * AV_TIME_BASE);
            avformat_seek_file(format, -1, std::numeric_limits<std::int64_t>::min(), stamp, stamp, 0);
            videoFrames_.reset(serial);
            audioChunks_.reset(serial);
            if (hasVideo_) videoPackets_.flush(serial, *target);
            if (hasAudio_) audioPackets_.flush(serial, *target);
            bufferedStart_ = *target;
            bufferedEnd_ = *target;
            endedSerial_ = -1;
            ended = false;
            continue;
        }
        if (ended || packetQueuesFull()) continue;

        readingSource_ = true;
        int status = av_read_frame(format, packet);
        readingSource_ = false;
        if (status < 0) {
            if (stopped_) break;
            if (status == AVERROR(EAGAIN)) continue;
            // A source that broke off reads as an end to the demuxer; its I/O error tells.
            const int ioError = format->pb ? format->pb->error : 0;
            const bool broken = status != AVERROR_EOF || (ioError < 0 && ioError != AVERROR_EOF);
            if (broken)
                report(MediaError::make(MediaError::OpenFailed,
                                        ffmpegErrorText(status != AVERROR_EOF ? status : ioError)));
            if (hasVideo_) videoPackets_.pushEnd(serial);
            if (hasAudio_) audioPackets_.pushEnd(serial);
            // Read to the end: everything to the duration is buffered.
            if (!broken && std::isfinite(duration)) bufferedEnd_ = std::max(bufferedEnd_.load(), duration);
            endedSerial_ = serial;
            ended = true;
            continue;
        }
        const AVStream* stream = format->streams[packet->stream_index];
        if (packet->stream_index != videoIndex && packet->stream_index != audioIndex) {
            av_packet_unref(packet);
            continue;
        }
        extendBuffered(*packet, *stream, timelineStart);
        AVPacket* owned = av_packet_alloc();
        av_packet_move_ref(owned, packet);
        (owned->stream_index == videoIndex ? videoPackets_ : audioPackets_).push(owned, serial);
    }
    av_packet_free(&packet);
}

bool MediaPipeline::makeAudioDecoder(const AVStream& stream, double timelineStart) {
    auto made = AudioDecoder::create(&stream, timelineStart);
    if (!made) return false;
    audioDecoder_ = std::move(made).value();
    return true;
}

std::vector<AVPacket*> MediaPipeline::decodeFirstPicture(AVFormatContext* format, AVPacket* packet, int videoIndex,
                                                         int audioIndex, double timelineStart) {
    auto seekPending = [this] {
        std::lock_guard lock(seekMutex_);
        return pendingSeek_.has_value();
    };
    std::vector<AVPacket*> sound;
    bool shown = false;
    for (int read = 0; read < kFirstPictureReads && !shown && !stopped_ && !seekPending(); ++read) {
        if (av_read_frame(format, packet) < 0) break;  // the loop reads again and tells the end or the failure
        const AVStream* stream = format->streams[packet->stream_index];
        if (packet->stream_index == videoIndex) {
            extendBuffered(*packet, *stream, timelineStart);
            videoDecoder_->decode(packet, [&](VideoFrame picture) {
                pictureDecoded_ = true;
                if (pictureBeforeTarget(picture, 0)) return true;
                shown = true;
                return handOverFirstPicture(picture) || videoFrames_.push(std::move(picture), 0);
            });
            av_packet_unref(packet);
        } else if (packet->stream_index == audioIndex) {
            extendBuffered(*packet, *stream, timelineStart);
            sound.push_back(av_packet_alloc());
            av_packet_move_ref(sound.back(), packet);
        } else {
            av_packet_unref(packet);
        }
    }
    // Until the picture is on the main thread; a seek meanwhile wants the picture of its
    // own serial.
    const auto holdEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFirstPictureHold);
    std::unique_lock lock(firstPictureMutex_);
    while (shown && !firstPictureShown_ && !stopped_ && !seekPending() && std::chrono::steady_clock::now() < holdEnd)
        firstPictureChanged_.wait_for(lock, std::chrono::duration<double>(kHoldSlice));
    return sound;
}

void MediaPipeline::firstPictureShown() {
    {
        std::lock_guard lock(firstPictureMutex_);
        firstPictureShown_ = true;
    }
    firstPictureChanged_.notify_all();
}

void MediaPipeline::setFirstPictureHandler(FirstPictureHandler handler) {
    std::lock_guard lock(firstPictureHandlerMutex_);
    firstPictureHandler_ = std::move(handler);
}

bool MediaPipeline::handOverFirstPicture(const VideoFrame& picture) {
    std::lock_guard lock(firstPictureHandlerMutex_);
    return !stopped_ && firstPictureHandler_ && firstPictureHandler_(picture);
}

void MediaPipeline::endFirstPictureHold() {
    // Taken and released: the demuxer either sees the change before it waits or is woken.
    { std::lock_guard lock(firstPictureMutex_); }
    firstPictureChanged_.notify_all();
}

void MediaPipeline::extendBuffered(const AVPacket& packet, const AVStream& stream, double timelineStart) {
    double end = seconds(packet.pts, &stream) + std::max(0.0, seconds(packet.duration, &stream)) - timelineStart;
    if (std::isfinite(end) && end > bufferedEnd_) bufferedEnd_ = end;
}

namespace {

// A decoder thread: packets in, frames out, seeks and the end of the stream in between.
// `beforeTarget` tells a frame that lies before a seek's target, which nobody wants;
// `decoded` hears of every frame. `failed` is asked after every decode, with the serial and
// whether the stream's end was drained: true when the stream of that serial failed (and was
// reported), whose remaining packets then go undecoded and whose frames never end, so
// nothing can end the item as if it had played. The demuxer makes the decoder before it
// queues anything, so it is there at the first entry.
template <typename Decoder, typename Frame, typename Decoded, typename Failed>
void decodeLoop(PacketQueue& packets, const std::unique_ptr<Decoder>& decoder, FrameQueue<Frame>& frames,
                bool (*beforeTarget)(const Frame&, double target), Decoded decoded, Failed failed) {
    int serial = 0;
    double target = 0;
    int failedSerial = -1;
    auto emit = [&](Frame frame) {
        decoded();
        if (beforeTarget(frame, target)) return true;
        return frames.push(std::move(frame), serial);
    };
    while (auto entry = packets.pop()) {
        switch (entry->kind) {
            case PacketQueue::Entry::Kind::Flush:
                decoder->flush();
                serial = entry->serial;
                target = entry->seekTarget;
                break;
            case PacketQueue::Entry::Kind::End:
                if (serial == failedSerial) break;
                decoder->decode(nullptr, emit);
                if (failed(serial, true))
                    failedSerial = serial;
                else
                    frames.markEnded(entry->serial);
                decoder->flush();  // a drained decoder takes packets again only after a flush
                break;
            case PacketQueue::Entry::Kind::Packet:
                // A damaged packet costs one frame, not the item; a run of them may.
                if (serial != failedSerial) decoder->decode(entry->packet, emit);
                av_packet_free(&entry->packet);
                if (serial != failedSerial && failed(serial, false)) failedSerial = serial;
                break;
        }
    }
}

bool soundBeforeTarget(const AudioChunk& chunk, double target) {
    return chunk.presentationTime + chunk.duration() <= target;
}

}  // namespace

void MediaPipeline::videoLoop() {
    decodeLoop(
        videoPackets_, videoDecoder_, videoFrames_, pictureBeforeTarget, [this] { pictureDecoded_ = true; },
        [this](int serial, bool ended) { return picturesFailed(serial, ended); });
}

void MediaPipeline::audioLoop() {
    decodeLoop(
        audioPackets_, audioDecoder_, audioChunks_, soundBeforeTarget, [] {}, [](int, bool) { return false; });
}

bool MediaPipeline::picturesFailed(int serial, bool ended) {
    if (!pictureDecoded_ && ended) {
        // Read to its end without a picture (a damaged file, bytes that only look like a
        // movie): playing on would show nothing and end at once, as if the video had been
        // watched. The failure is told before anything could end the item.
        report(videoDecoder_->noPictureDecoded());
        return true;
    }
    if (!videoDecoder_->picturesStopAt()) return false;
    // The pictures stop decoding here (a file damaged from here on): playing on would hold the
    // last picture and end early, as if the video had been watched. The pictures decoded before
    // the damage are shown first, so the item fails as playback reaches it; a seek meanwhile
    // looks at its own pictures afresh.
    while (!stopped_ && !videoFrames_.waitUntilEmpty(serial, kStoppedWaitSlice)) {}
    if (stopped_ || !videoFrames_.holdsSerial(serial)) return false;
    report(pictureDecoded_ ? videoDecoder_->picturesStopped() : videoDecoder_->noPictureDecoded());
    return true;
}

}  // namespace platform
