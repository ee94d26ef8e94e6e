/*
 * Makes a still image from a local movie: the first picture that can be decoded, as BGRA or
 * encoded as PNG or JPEG. The search feeds packets of the best video stream to a decoder until a
 * picture comes out, the file ends or a fixed amount of picture area has been tried. Encoding
 * converts the picture to the encoder's pixel format and runs a one-picture encode through
 * libavcodec. Nothing is kept between calls, and failures come back as errors.
 */
#include "platform/media/MovieThumbnail.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/MediaSource.h"
#include "platform/media/VideoDecoder.h"

namespace platform {
namespace {

Error failure(int code, std::string message) { return MediaError::make(code, std::move(message)); }

// A stream can hold any number of pictures that never come out (its key frames lost, or
// never there), and each one tried costs the decoder about its area: 300 such pictures of
// 3840 x 2160 took some 3 s. The first picture is looked for in at most the area of 300
// pictures of 1280 x 720: a stream shows from its first key frame, within a key-frame
// interval (250 pictures with x264's defaults). A smaller picture counts as that size, so
// that tiny ones cannot make up in number what they lack in size.
constexpr std::int64_t kLeastAreaCounted = 1280 * 720;
// 276,480,000 pixels in all. At 3840 x 2160 (8,294,400 each) the search ends after 34 pictures, at
// 1920 x 1080 after 134, and at 1280 x 720 or below after 300.
constexpr std::int64_t kAreaTried = 300 * kLeastAreaCounted;

// The deleters take the address of their own copy of the pointer, as FFmpeg's free functions want
// a pointer to a pointer and set it to null.
struct CodecFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

}  // namespace

Result<VideoFrame> MovieThumbnail::firstFrame(std::string_view path) {
    auto target = MediaSource::classify(path);
    if (!target) return target.error();
    if (target->kind != MediaSource::Kind::LocalFile)
        return failure(MediaError::NotAllowed, "thumbnails are made from local files only");
    auto opened = MediaSource::open(*target, nullptr);
    if (!opened) return opened.error();
    // Borrowed from `opened`, which has to outlive the decoding below.
    AVFormatContext* format = opened->get();

    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return failure(MediaError::NoPlayableStream, "no video stream");
    auto made = VideoDecoder::create(format->streams[index], 0, false);
    if (!made) return made.error();
    auto& decoder = *made;

    std::optional<VideoFrame> first;
    // Moving the picture into `first` is also what ends the reading loop.
    auto keep = [&](VideoFrame frame) {
        first = std::move(frame);
        return false;
    };
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::int64_t areaTried = 0;
    int picturesTried = 0;
    // The budget is tested before a packet is read, so the picture that crosses it is still
    // decoded in full.
    while (!first && areaTried < kAreaTried && av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == index) {
            decoder->decode(packet.get(), keep);
            // Charged whether or not the packet gave a picture; packets of other streams, such as
            // sound, cost nothing.
            areaTried += std::max(decoder->pictureArea(), kLeastAreaCounted);
            ++picturesTried;
        }
        av_packet_unref(packet.get());
    }
    // A decoder may hold pictures back for reordering, so a very short movie can reach its end
    // before the first one is out; the null packet asks for what is left.
    if (!first) decoder->decode(nullptr, keep);
    if (first) return *first;
    // Tells a search that was cut short from a file read to its end, where the decoder supplies
    // the error.
    if (areaTried >= kAreaTried)
        return failure(MediaError::DecodeFailed,
                       "no picture could be decoded from the first " + std::to_string(picturesTried) + " pictures");
    return decoder->noPictureDecoded();
}

Result<Bytes> MovieThumbnail::firstFrameData(std::string_view path, Format format) {
    auto frame = firstFrame(path);
    if (!frame) return frame.error();
    return encode(*frame, format);
}

Result<Bytes> MovieThumbnail::encode(const VideoFrame& frame, Format format) {
    if (frame.empty()) return failure(MediaError::EncodeFailed, "no picture");
    const bool png = format == Format::Png;
    const AVCodec* codec = avcodec_find_encoder(png ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG);
    if (!codec) return failure(MediaError::EncodeFailed, "no encoder");
    std::unique_ptr<AVCodecContext, CodecFree> context(avcodec_alloc_context3(codec));
    // RGB24 has no alpha, so a PNG drops the one in the BGRA source. JPEG takes full-range 4:2:0.
    const AVPixelFormat pixelFormat = png ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUVJ420P;
    context->width = frame.width;
    context->height = frame.height;
    context->pix_fmt = pixelFormat;
    // A single picture has no timing; the encoder only wants a valid time base before it opens.
    context->time_base = {1, 25};
    if (!png) {
        // This flag selects constant quality; without it the encoder would aim at a bit rate
        // instead. The quality is in lambda units, 118 to a quantiser step, so 3 becomes 354, and
        // the picture carries the same value below.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 3;  // high quality; thumbnails are small
    }
    int status = avcodec_open2(context.get(), codec, nullptr);
    if (status < 0) return failure(MediaError::EncodeFailed, ffmpegErrorText(status));

    std::unique_ptr<AVFrame, FrameFree> picture(av_frame_alloc());
    picture->width = frame.width;
    picture->height = frame.height;
    picture->format = pixelFormat;
    picture->quality = context->global_quality;
    // Size and format must be set before this call, which works out the planes and their strides
    // from them.
    if (av_frame_get_buffer(picture.get(), 0) < 0) return failure(MediaError::EncodeFailed, "out of memory");
    SwsContext* scaler = sws_getContext(frame.width, frame.height, AV_PIX_FMT_BGRA, frame.width, frame.height,
                                        pixelFormat, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler) return failure(MediaError::EncodeFailed, "no converter");
    // BGRA is packed into one plane, so the other three entries stay empty.
    const std::uint8_t* source[4] = {frame.pixels(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {frame.stride, 0, 0, 0};
    sws_scale(scaler, source, sourceStride, 0, frame.height, picture->data, picture->linesize);
    sws_freeContext(scaler);

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    Bytes out;
    // Appends packets until the encoder has no more to give for now. It runs once after the
    // picture and again after the null frame, since an encoder may hold its output until it is
    // drained.
    auto collect = [&] {
        while (avcodec_receive_packet(context.get(), packet.get()) >= 0) {
            out.insert(out.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet.get());
        }
    };
    if (avcodec_send_frame(context.get(), picture.get()) < 0)
        return failure(MediaError::EncodeFailed, "encoding failed");
    collect();
    avcodec_send_frame(context.get(), nullptr);
    collect();
    if (out.empty()) return failure(MediaError::EncodeFailed, "encoding gave nothing");
    return out;
}

}  // namespace platform
