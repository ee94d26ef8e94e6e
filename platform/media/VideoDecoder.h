#pragma once
// Decodes one video stream into BGRA frames (see VideoFrame), upright: the stream's
// rotation metadata (its display matrix) is applied, so a phone recording made in
// portrait comes out in portrait. Pixel buffers are recycled through a small pool, since
// a frame is large and playback makes dozens a second. One thread uses a decoder at a time.

#include <cstdint>
#include <functional>
#include <memory>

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

private:
    VideoDecoder() = default;
    VideoFrame convert(const AVFrame* frame);

    AVCodecContext* codec_ = nullptr;   // owned
    SwsContext* scaler_ = nullptr;      // owned; rebuilt when the picture size changes
    AVFrame* frame_ = nullptr;          // owned; the decoder's output slot
    std::shared_ptr<BufferPool> pool_;  // shared with the frames' buffers, which return to it
    double timeBase_ = 0;
    double timelineStart_ = 0;
    int rotation_ = 0;
    int lastError_ = 0;  // FFmpeg's code of the last failed decode; 0 when none
};

// Clockwise degrees (0, 90, 180, 270) a stream's display matrix turns its pictures by.
int streamRotation(const AVStream* stream);

}  // namespace platform
