#pragma once
// Decodes one video stream into BGRA frames (see VideoFrame), upright: the stream's
// rotation metadata (its display matrix) is applied, so a phone recording made in
// portrait comes out in portrait. Pixel buffers are recycled through a small pool, since
// a frame is large and playback makes dozens a second. One thread uses a decoder at a time.
//
// It keeps count of the pictures lost in a row: packets that could not be decoded since the
// last picture (or flush) that no later picture got past. A damaged packet or a few cost
// their pictures and the stream goes on; a run that covers kStoppedSpan of the stream is
// where the pictures stop decoding (a file damaged from there on), which the player fails.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/media/MediaError.h"
#include "platform/media/VideoFrame.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace platform {

class BufferPool;

class VideoDecoder {
public:
    // `timelineStart` (seconds) is subtracted from every time stamp, so the item starts at 0.
    // `threaded` decodes pictures larger than 720p on a few cores, at the price of a few
    // pictures of delay: right for playback of large movies, wrong for a single picture.
    static Result<std::unique_ptr<VideoDecoder>> create(const AVStream* stream, double timelineStart, bool threaded);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decodes a packet (null: drain at the end of the stream) and hands every finished
    // frame to `emit`; `emit` answers false to stop early. False on a decoding error.
    bool decode(const AVPacket* packet, const std::function<bool(VideoFrame)>& emit);
    // Forgets buffered pictures, after a seek.
    void flush();
    // Clockwise degrees the frames are turned by (0, 90, 180 or 270).
    int rotation() const { return rotation_; }
    // Pixels of the pictures the stream codes now (its latest parameters): what decoding
    // one of them costs grows with it.
    std::int64_t pictureArea() const;
    // The failure of a stream read to its end without one picture decoded, with FFmpeg's
    // words for the last packet that could not be decoded, when one could not.
    Error noPictureDecoded() const;

    // Seconds of the stream, and packets, that a run of pictures lost in a row covers at
    // least for the pictures to count as stopped. Fewer, or a shorter span, is a glitch.
    static constexpr double kStoppedSpan = 0.5;
    static constexpr int kStoppedPackets = 2;
    // Where (item seconds) the pictures stop decoding: the start of the run of pictures lost
    // since the last one decoded, once it covers kStoppedSpan; nothing while they decode.
    std::optional<double> picturesStopAt() const;
    // The failure of a stream whose pictures stop decoding part way: where, and why in
    // FFmpeg's words. Only while picturesStopAt() says where.
    Error picturesStopped() const;

private:
    // The pictures lost in a row since the last picture decoded: from the start of the first
    // packet that failed to the end of the last, in item seconds.
    struct LostRun {
        double from = 0;
        double to = 0;
        int packets = 0;
    };

    VideoDecoder() = default;
    VideoFrame convert(const AVFrame* frame);
    void pictureDecoded(double presentationTime);
    void packetLost(const AVPacket& packet);

    AVCodecContext* codec_ = nullptr;   // owned
    SwsContext* scaler_ = nullptr;      // owned; rebuilt when the picture size changes
    AVFrame* frame_ = nullptr;          // owned; the decoder's output slot
    std::shared_ptr<BufferPool> pool_;  // shared with the frames' buffers, which return to it
    double timeBase_ = 0;
    double timelineStart_ = 0;
    int rotation_ = 0;
    int lastError_ = 0;  // FFmpeg's code of the last failed decode; 0 when none
    std::optional<LostRun> lost_;
};

// Clockwise degrees (0, 90, 180, 270) a stream's display matrix turns its pictures by.
int streamRotation(const AVStream* stream);

}  // namespace platform
