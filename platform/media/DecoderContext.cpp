#include "platform/media/DecoderContext.h"

#include <algorithm>
#include <cstdint>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/media/MediaSource.h"

namespace platform {
namespace {

// One thread decodes pictures up to this size faster than they play, and gives the first
// picture back as soon as its packet is in. Frame threads only pay off above it: each
// starts with a decoder copy of its own (tens of milliseconds on a busy machine) and holds
// back one picture, which the first frame of every item and every seek waits for.
constexpr int kSingleThreadPixels = 1280 * 720;
constexpr int kMaxDecoderThreads = 4;

int decoderThreads(const AVStream* stream, bool threaded) {
    const auto* parameters = stream->codecpar;
    if (!threaded || parameters->codec_type != AVMEDIA_TYPE_VIDEO ||
        static_cast<std::int64_t>(parameters->width) * parameters->height <= kSingleThreadPixels)
        return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMaxDecoderThreads)));
}

}  // namespace

Result<AVCodecContext*> openDecoderContext(const AVStream* stream, bool threaded) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return MediaError::make(MediaError::NoPlayableStream, "no decoder for the stream");
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return MediaError::make(MediaError::DecodeFailed, "decoder set-up failed");
    }
    context->thread_count = decoderThreads(stream, threaded);
    context->pkt_timebase = stream->time_base;
    int status = avcodec_open2(context, codec, nullptr);
    if (status < 0) {
        avcodec_free_context(&context);
        return MediaError::make(MediaError::DecodeFailed, ffmpegErrorText(status));
    }
    return context;
}

bool decodePacket(AVCodecContext* codec, AVFrame* frame, const AVPacket* packet,
                  const std::function<FrameTaken(AVFrame*)>& take, int* error) {
    auto failed = [error](int status) {
        if (error) *error = status;
        return false;
    };
    int status = avcodec_send_packet(codec, packet);
    if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_EOF) return failed(status);
    while (true) {
        status = avcodec_receive_frame(codec, frame);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) return failed(status);
        switch (take(frame)) {
            case FrameTaken::Next: break;
            case FrameTaken::Stop: return true;
            case FrameTaken::Failed: return false;
        }
    }
}

}  // namespace platform
