#pragma once
// The reading and decoding of one item, on threads of its own.
//
// Three loops per item, each on a thread of its own (lent by MediaThreads): the demuxer
// opens the address (the only place that waits on the network) and reads packets into one
// queue per stream; a video and an audio decoder turn them into frames in bounded frame
// queues, which the player takes from when they are due. The demuxer stops reading while
// the packet queues hold kMaxQueuedBytes, so a long item is buffered ahead, not loaded
// whole into memory.
//
// Seeks carry a serial number: the demuxer repositions, resets the frame queues to the new
// serial and flushes the packet queues, so frames from before a seek never come out after
// it. stop() never blocks: it cancels any open or read under way and leaves waiting for the
// loops to a reaper.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/FrameQueue.h"
#include "platform/media/MediaError.h"
#include "platform/media/PacketQueue.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrame.h"

namespace platform {

class MediaPipeline : public std::enable_shared_from_this<MediaPipeline> {
public:
    struct Info {
        double duration = 0;  // seconds; not a number when the source does not say
        bool hasVideo = false;
        bool hasAudio = false;
    };
    // Called on the demuxer thread: once with Info when the item is ready, or with an
    // error when it cannot be opened or the source fails later.
    using StatusHandler = std::function<void(const std::variant<Info, MediaError>&)>;

    static constexpr std::size_t kMaxQueuedBytes = 16 << 20;
    static constexpr std::size_t kVideoFrameCapacity = 4;
    static constexpr std::size_t kAudioChunkCapacity = 24;

    static std::shared_ptr<MediaPipeline> start(std::string address, StatusHandler handler);
    ~MediaPipeline();
    MediaPipeline(const MediaPipeline&) = delete;  // its loops hold `this`
    MediaPipeline& operator=(const MediaPipeline&) = delete;

    void stop();
    // Repositions to `seconds`; returns the serial the frames from there will carry.
    int seek(double seconds);

    FrameQueue<VideoFrame>& videoFrames() { return videoFrames_; }
    FrameQueue<AudioChunk>& audioChunks() { return audioChunks_; }
    bool hasVideo() const { return hasVideo_.load(); }
    bool hasAudio() const { return hasAudio_.load(); }
    bool isOpen() const { return open_.load(); }
    // Waits up to `seconds` for the item to open, so the first frame is looked
    // for as soon as it can come.
    void waitUntilOpen(double seconds) const;

    // The buffered span of the current serial, in seconds.
    double bufferedStart() const { return bufferedStart_.load(); }
    double bufferedEnd() const { return bufferedEnd_.load(); }
    // The demuxer has read everything from the position of `serial` on.
    bool readToEnd(int serial) const { return endedSerial_.load() == serial; }
    // Nothing waits to be decoded in the stream that paces playback (video when there is
    // one): playback at the end of the buffer is waiting on the source.
    bool packetsExhausted() const;
    bool packetQueuesFull() const;

private:
    MediaPipeline(std::string address, StatusHandler handler);
    void demuxLoop();
    void videoLoop();
    void audioLoop();
    void report(const std::variant<Info, MediaError>& status);
    void waitForLoops();

    static constexpr int kLoops = 3;  // demuxer, video, audio

    const std::string address_;
    const StatusHandler handler_;
    std::unique_ptr<VideoDecoder> videoDecoder_;        // created by the demuxer, then the video thread's
    std::unique_ptr<AudioDecoder> audioDecoder_;        // created by the demuxer, then the audio thread's
    PacketQueue videoPackets_;
    PacketQueue audioPackets_;
    FrameQueue<VideoFrame> videoFrames_{kVideoFrameCapacity};
    FrameQueue<AudioChunk> audioChunks_{kAudioChunkCapacity};

    std::atomic<bool> stopped_{false};  // any thread sets; FFmpeg's interrupt callback reads
    std::atomic<bool> open_{false};
    mutable std::mutex openMutex_;  // the demuxer opens, the presenting thread waits
    mutable std::condition_variable openChanged_;
    std::atomic<bool> hasVideo_{false}, hasAudio_{false};
    std::atomic<double> bufferedStart_{0}, bufferedEnd_{0};
    std::atomic<int> endedSerial_{-1};

    std::mutex seekMutex_;  // seek() from the main thread, the demuxer takes the request
    std::condition_variable seekChanged_;
    std::optional<double> pendingSeek_;
    int latestSerial_ = 0;

    bool started_ = false;
    Semaphore loopEnded_;  // each loop signals once as it returns
};

}  // namespace platform
