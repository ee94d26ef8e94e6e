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
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/FrameQueue.h"
#include "platform/media/MediaError.h"
#include "platform/media/PacketQueue.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrame.h"

struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace platform {

class MediaPipeline : public std::enable_shared_from_this<MediaPipeline> {
public:
    struct Info {
        double duration = 0;  // seconds; not a number when the source does not say
        bool hasVideo = false;
        bool hasAudio = false;
    };
    // Called on the demuxer thread: once with Info when the item is ready, or with an
    // error when it cannot be opened or the source fails later; on the video decoder's
    // thread with an error when the picture stream ends without one picture decoded, or
    // when its pictures stop decoding part way (once those before have been taken).
    using StatusHandler = std::function<void(const Result<Info>&)>;
    // Called on the demuxer thread with the item's first picture (of serial 0) as soon as it
    // is decoded; true when it took the picture, which then skips the picture queue and
    // the wait for a thread to take it from there.
    using FirstPictureHandler = std::function<bool(const VideoFrame&)>;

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
    // The demuxer is reading from the source and the decoder of the stream that paces
    // playback (video when there is one) waits for packets, done with all it was given:
    // playback at the end of what is decoded waits on the source. Not while the demuxer is
    // busy with anything else (opening, the first picture, a seek, full buffers), nor while
    // that decoder still works on a packet, which the source is not to blame for.
    bool waitingOnSource() const;
    bool packetQueuesFull() const;
    // Any thread: the first picture reached whoever shows it (the main thread), so the
    // read-ahead and the sound may start.
    void firstPictureShown();
    // Any thread. Replacing or clearing the handler waits for a call under way to return,
    // so whoever cleared it may go at once. Without one, the picture goes into the queue.
    void setFirstPictureHandler(FirstPictureHandler handler);

private:
    MediaPipeline(std::string address, StatusHandler handler);
    void demuxLoop();
    void videoLoop();
    void audioLoop();
    void report(const Result<Info>& status);
    void waitForLoops();
    // Reads up to the first picture and decodes it on the demuxer's thread, then holds
    // everything else back until the picture is shown: on a busy machine the read-ahead
    // and the sound would compete for the processor with the picture's way to the screen,
    // the main thread's turn included. Returns the sound read on the way. Leaves the rest
    // to the loop when the source ends or fails, a seek comes or the item is stopped first.
    std::vector<AVPacket*> decodeFirstPicture(AVFormatContext* format, AVPacket* packet, int videoIndex, int audioIndex,
                                              double timelineStart);
    bool makeAudioDecoder(const AVStream& stream, double timelineStart);
    void endFirstPictureHold();  // wakes the demuxer's hold to look at stop and seek again
    bool handOverFirstPicture(const VideoFrame& picture);
    void extendBuffered(const AVPacket& packet, const AVStream& stream, double timelineStart);
    // The video decoder thread, after each decode of `serial` (`ended`: the stream's end was
    // drained): true when it failed the item, because no picture at all could be decoded to
    // the end, or because the pictures stop decoding part way (VideoDecoder::picturesStopAt),
    // which it tells once the pictures before that point have been taken to be shown.
    bool picturesFailed(int serial, bool ended);

    static constexpr int kLoops = 3;  // demuxer, video, audio
    // Packets read at most before the first picture is given up on the demuxer's thread.
    static constexpr int kFirstPictureReads = 512;
    // How long the demuxer holds back the read-ahead and the sound for the first picture
    // to be shown (at once when the item is current and the main thread turns).
    static constexpr double kFirstPictureHold = 0.1;
    static constexpr double kHoldSlice = 0.005;  // a seek ends the hold after this at most
    // The wait for the pictures before a damage to be taken looks at `stopped_` this often
    // (the queue's changes, a stop's abort among them, wake it at once).
    static constexpr double kStoppedWaitSlice = 1.0;

    const std::string address_;
    const StatusHandler handler_;
    std::unique_ptr<VideoDecoder> videoDecoder_;  // the demuxer's up to the first picture, then the video thread's
    std::unique_ptr<AudioDecoder>
        audioDecoder_;  // created by the demuxer (after the first picture), then the audio thread's
    PacketQueue videoPackets_;
    PacketQueue audioPackets_;
    FrameQueue<VideoFrame> videoFrames_{kVideoFrameCapacity};
    FrameQueue<AudioChunk> audioChunks_{kAudioChunkCapacity};

    std::atomic<bool> stopped_{false};  // any thread sets; FFmpeg's interrupt callback reads
    std::atomic<bool> open_{false};
    // Lock order, outermost first: firstPictureMutex_ (the demuxer's hold asks whether a
    // seek is pending), seekMutex_ (the demuxer's wait asks whether the packet queues are
    // full), then the queues' own mutexes. openMutex_ is never held with another, and no
    // lock is held while FFmpeg reads or the status handler runs.
    mutable std::mutex openMutex_;  // the demuxer opens, the presenting thread waits
    mutable std::condition_variable openChanged_;
    std::atomic<bool> hasVideo_{false}, hasAudio_{false};
    std::atomic<double> bufferedStart_{0}, bufferedEnd_{0};
    std::atomic<int> endedSerial_{-1};
    std::atomic<bool> readingSource_{false};
    // Any picture decoded, by the demuxer's first decode or the video decoder's thread.
    std::atomic<bool> pictureDecoded_{false};

    std::mutex firstPictureMutex_;  // the main thread tells, the demuxer's hold waits
    std::condition_variable firstPictureChanged_;
    bool firstPictureShown_ = false;

    // Held while the handler runs, so that clearing it waits for a call under way; never
    // with another of the pipeline's locks (the handler takes its owner's own).
    std::mutex firstPictureHandlerMutex_;
    FirstPictureHandler firstPictureHandler_;

    std::mutex seekMutex_;  // seek() from the main thread, the demuxer takes the request
    std::condition_variable seekChanged_;
    std::optional<double> pendingSeek_;
    int latestSerial_ = 0;

    bool started_ = false;
    Semaphore loopEnded_;  // each loop signals once as it returns
};

}  // namespace platform
