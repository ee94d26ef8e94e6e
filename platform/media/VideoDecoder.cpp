#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include "platform/foundation/BufferPool.h"
#include "platform/media/DecoderContext.h"
#include "platform/media/MediaSource.h"

namespace platform {

namespace {

// One pool serves every decoder of the process: the first picture of every item, ad and
// seek would otherwise wait for a fresh buffer's page faults (tens of milliseconds for one
// picture on a busy machine).
std::shared_ptr<BufferPool> sharedPool() {
    static const auto pool = BufferPool::make(8);
    return pool;
}

// Scaling contexts of decoders that are gone, kept for the next ones: making one costs
// about a millisecond, which the first picture of every item would wait for. A kept
// context whose sizes do not match is remade by sws_getCachedContext.
class ScalerShelf {
public:
    // Never destroyed: a decoder may go on a reaper thread after static destruction began.
    static ScalerShelf& shared() {
        static auto* shelf = new ScalerShelf();
        return *shelf;
    }
    SwsContext* take() {
        std::lock_guard lock(mutex_);
        if (kept_.empty()) return nullptr;
        SwsContext* scaler = kept_.back();
        kept_.pop_back();
        return scaler;
    }
    void giveBack(SwsContext* scaler) {
        if (!scaler) return;
        {
            std::lock_guard lock(mutex_);
            if (kept_.size() < kKept) {
                kept_.push_back(scaler);
                return;
            }
        }
        sws_freeContext(scaler);
    }

private:
    static constexpr std::size_t kKept = 4;
    std::mutex mutex_;  // decoders on any thread
    std::vector<SwsContext*> kept_;
};

}  // namespace

int streamRotation(const AVStream* stream) {
    const auto* matrix =
        reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix) return 0;
    double counterClockwise = av_display_rotation_get(matrix);
    if (std::isnan(counterClockwise)) return 0;
    int clockwise = static_cast<int>(std::lround(-counterClockwise / 90.0)) * 90;
    return ((clockwise % 360) + 360) % 360;
}

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::create(const AVStream* stream, double timelineStart,
                                                           bool threaded) {
    auto opened = openDecoderContext(stream, threaded);
    if (!opened) return opened.error();
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
    decoder->codec_ = *opened;
    decoder->frame_ = av_frame_alloc();
    decoder->pool_ = sharedPool();
    decoder->timeBase_ = av_q2d(stream->time_base);
    decoder->timelineStart_ = timelineStart;
    decoder->rotation_ = streamRotation(stream);
    return decoder;
}

VideoDecoder::~VideoDecoder() {
    ScalerShelf::shared().giveBack(scaler_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
}

void VideoDecoder::flush() {
    avcodec_flush_buffers(codec_);
    lost_.reset();  // a seek: what was lost before it says nothing of what comes
}

std::int64_t VideoDecoder::pictureArea() const { return std::int64_t(codec_->width) * codec_->height; }

bool VideoDecoder::decode(const AVPacket* packet, const std::function<bool(VideoFrame)>& emit) {
    const bool decoded = decodePacket(
        codec_, frame_, packet,
        [&](AVFrame* decodedFrame) {
            VideoFrame converted = convert(decodedFrame);
            av_frame_unref(decodedFrame);
            if (converted.empty()) return FrameTaken::Failed;
            pictureDecoded(converted.presentationTime);
            return emit(std::move(converted)) ? FrameTaken::Next : FrameTaken::Stop;
        },
        &lastError_);
    if (!decoded && packet) packetLost(*packet);
    return decoded;
}

void VideoDecoder::pictureDecoded(double presentationTime) {
    // A picture held back by the decoder from before the run does not get past it.
    if (lost_ && presentationTime >= lost_->from) lost_.reset();
}

void VideoDecoder::packetLost(const AVPacket& packet) {
    const std::int64_t stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (stamp == AV_NOPTS_VALUE) return;  // nowhere to place it
    const double start = stamp * timeBase_ - timelineStart_;
    const double end = start + std::max<std::int64_t>(packet.duration, 0) * timeBase_;
    if (!lost_) lost_ = LostRun{start, end, 0};
    lost_->from = std::min(lost_->from, start);
    lost_->to = std::max(lost_->to, end);
    ++lost_->packets;
}

std::optional<double> VideoDecoder::picturesStopAt() const {
    if (!lost_ || lost_->packets < kStoppedPackets || lost_->to - lost_->from < kStoppedSpan) return std::nullopt;
    return lost_->from;
}

namespace {
std::string becauseOf(int error) { return error < 0 ? ": " + ffmpegErrorText(error) : std::string(); }
}  // namespace

Error VideoDecoder::noPictureDecoded() const {
    return MediaError::make(MediaError::DecodeFailed, "no picture could be decoded" + becauseOf(lastError_));
}

Error VideoDecoder::picturesStopped() const {
    char where[32];
    std::snprintf(where, sizeof where, "%.2f s", std::max(0.0, picturesStopAt().value_or(0)));
    return MediaError::make(MediaError::DecodeFailed,
                            std::string("the pictures stop decoding at ") + where + becauseOf(lastError_));
}

namespace {

// Copies `source` turned clockwise by `degrees` into `target` (4 bytes a pixel).
void rotatePixels(const std::uint8_t* source, int width, int height, int degrees, std::uint8_t* target,
                  int targetStride) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(source);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int tx = x, ty = y;
            if (degrees == 90)
                tx = height - 1 - y, ty = x;
            else if (degrees == 180)
                tx = width - 1 - x, ty = height - 1 - y;
            else if (degrees == 270)
                tx = y, ty = width - 1 - x;
            std::memcpy(target + ty * targetStride + tx * 4, from + y * width + x, 4);
        }
    }
}

}  // namespace

VideoFrame VideoDecoder::convert(const AVFrame* frame) {
    const int width = frame->width, height = frame->height;
    if (!scaler_) scaler_ = ScalerShelf::shared().take();
    scaler_ = sws_getCachedContext(scaler_, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return {};
    VideoFrame out;
    auto pixels = pool_->take(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* planes[4] = {pixels->data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler_, frame->data, frame->linesize, 0, height, planes, strides);
    if (rotation_ == 0) {
        out.width = width, out.height = height, out.buffer = std::move(pixels);
    } else {
        bool quarter = rotation_ == 90 || rotation_ == 270;
        out.width = quarter ? height : width;
        out.height = quarter ? width : height;
        auto turned = pool_->take(static_cast<std::size_t>(width) * height * 4);
        rotatePixels(pixels->data(), width, height, rotation_, turned->data(), out.width * 4);
        out.buffer = std::move(turned);
    }
    out.stride = out.width * 4;
    std::int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) stamp = frame->pts;
    out.presentationTime = stamp == AV_NOPTS_VALUE ? 0 : stamp * timeBase_ - timelineStart_;
    return out;
}

}  // namespace platform
