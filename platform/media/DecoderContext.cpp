#include "platform/media/DecoderContext.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/media/MediaSource.h"

namespace platform {

std::variant<AVCodecContext*, MediaError> openDecoderContext(const AVStream* stream, bool threaded) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return MediaError{MediaError::kDomain, MediaError::NoPlayableStream, "no decoder for the stream"};
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return MediaError{MediaError::kDomain, MediaError::DecodeFailed, "decoder set-up failed"};
    }
    if (threaded) context->thread_count = 0;  // as many as the machine has
    context->pkt_timebase = stream->time_base;
    int status = avcodec_open2(context, codec, nullptr);
    if (status < 0) {
        avcodec_free_context(&context);
        return MediaError{MediaError::kDomain, MediaError::DecodeFailed, ffmpegErrorText(status)};
    }
    return context;
}

bool decodePacket(AVCodecContext* codec, AVFrame* frame, const AVPacket* packet,
                  const std::function<FrameTaken(AVFrame*)>& take) {
    int status = avcodec_send_packet(codec, packet);
    if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_EOF) return false;
    while (true) {
        status = avcodec_receive_frame(codec, frame);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) return false;
        switch (take(frame)) {
        case FrameTaken::Next: break;
        case FrameTaken::Stop: return true;
        case FrameTaken::Failed: return false;
        }
    }
}

}  // namespace platform
