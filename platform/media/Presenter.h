#pragma once
// The clock and presenting thread of a QueuePlayer.
//
// The clock is wall time anchored to a media time: while running, media time advances by
// the elapsed wall time times the rate. It starts when the frame after the first of the
// current item (or of the latest seek) is decoded, or the stream holds no more, so that
// the wait for the read-ahead the first picture holds back is never taken for a stall.
// It stops while paused, while a seek is landing, and while the buffer has run dry: a
// stall is when the clock has reached the end of what was presented, nothing decoded is
// left, and the demuxer is reading from its source while the decoder waits for packets
// (see MediaPipeline::waitingOnSource). Playback resumes once a second is buffered ahead (or
// the source is read to its end, or the buffers are full).
//
// The first picture of an item is handed to the frame sink by the item's demuxer, on its
// own thread, the moment it is decoded: waking this thread for it would only add a wait for
// a processor on the picture's way to the screen. A picture the demuxer could not hand over
// (the item was not current yet, or a seek came) comes through the queue as any other.
//
// The thread hands each picture to the frame sink when the clock reaches it, drops audio
// that fell due when there is no audio device (with one, the device pulls it through
// render()), and reports ticks, stalls, landed seeks and the item's end through the
// events, on its own thread; the player hops them to the main thread. The thread is lent
// by MediaThreads: a fresh one per player would pay for its first memory (a malloc arena
// nobody has touched) while it hands over the first picture.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/VideoFrame.h"

namespace platform {

class FrameSink;
class MediaPipeline;

class Presenter final : public AudioSource {
public:
    struct Events {
        // Each names the generation of the item it is about, so a late report about an
        // item that is no longer current can be told apart.
        std::function<void()> tick;  // the clock moved
        std::function<void(std::uint64_t generation, bool stalled)> stallChanged;
        std::function<void(std::uint64_t generation, int serial)> seekLanded;
        std::function<void(std::uint64_t generation)> ended;  // the current item played out
    };

    // Seconds buffered ahead of the position that end a stall.
    static constexpr double kResumeAhead = 1.0;

    // `output`: the device that pulls the sound through render(); null when there is none.
    Presenter(std::shared_ptr<FrameSink> sink, Events events, AudioOutput* output);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;  // its thread and the audio device hold `this`
    Presenter& operator=(const Presenter&) = delete;

    // Main thread. `generation` tells the item's end apart from a later item's.
    void setPipeline(std::shared_ptr<MediaPipeline> pipeline, std::uint64_t generation);
    void setRate(float rate);
    // Returns the serial of the seek, which seekLanded reports.
    int seek(double seconds);
    double currentSeconds() const;

    void render(std::int16_t* out, int frames) override;

private:
    void run();
    // The demuxer's hand-over of the first picture of `pipeline`, on its thread.
    bool presentFirstPicture(const MediaPipeline* pipeline, std::uint64_t generation, const VideoFrame& picture);
    // The first picture of the serial is out (`picture` null: none comes); the read-ahead
    // waits for it to reach the main thread.
    void firstPictureShownLocked(const VideoFrame* picture);
    void presentLocked(const VideoFrame& frame, std::function<void()> shown = {});
    // One pass; returns how long the thread may wait before the next.
    double step();
    double nowLocked() const;
    void reanchorLocked();

    const std::shared_ptr<FrameSink> sink_;
    const Events events_;

    mutable std::mutex mutex_;  // main thread, presenting thread and the audio thread
    std::condition_variable changed_;
    std::shared_ptr<MediaPipeline> pipeline_;
    std::uint64_t generation_ = 0;
    int serial_ = 0;
    float rate_ = 0;
    double anchorMedia_ = 0;   // media seconds at anchorWall_
    double anchorWall_ = 0;    // steady seconds
    bool firstShown_ = false;  // the first frame of this serial arrived
    bool started_ = false;     // the clock runs: the frame after the first arrived too
    bool stalled_ = false;
    bool ended_ = false;
    bool seekPending_ = false;
    double lastPictureTime_ = -1;
    double pictureInterval_ = 1.0 / 30;
    double mediaEnd_ = 0;  // end of what was presented so far
    bool shutdown_ = false;

    std::optional<AudioChunk> playing_;  // the chunk the device is playing
    std::size_t playingOffset_ = 0;      // frames of it already played
    AudioOutput* const output_;          // null without a device
    Semaphore loopEnded_;                // the presenting loop signals as it returns
};

}  // namespace platform
