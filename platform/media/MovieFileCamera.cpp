/*
 * Plays a movie file in place of a camera. Starting a capture opens the file and its decoder in a
 * Reader and then hands the Reader to a paced thread, whose steps each pull one picture through
 * demuxing, decoding and scaling to NV12 and pass it to the handler. The Reader has no lock: once
 * the thread runs, only its steps decode with it. Stopping therefore ends the thread before
 * letting go of the Reader.
 */
#include "platform/media/MovieFileCamera.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "platform/media/DecoderContext.h"
#include "platform/media/MediaSource.h"

namespace platform {

// Decodes the next picture in NV12 at the capture size; owned by the paced thread's step.
struct MovieFileCamera::Reader {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    int width = 0;
    int height = 0;
    bool fullRange = false;

    // Also runs after an open that failed halfway: these calls accept null pointers, so whatever
    // was not reached needs no check.
    ~Reader() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    Result<void> open(const std::filesystem::path& movie) {
        int status = avformat_open_input(&format, movie.c_str(), nullptr, nullptr);
        if (status < 0) return Error{"capture", 4, movie.string() + ": " + ffmpegErrorText(status)};
        if (avformat_find_stream_info(format, nullptr) < 0 ||
            (stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)) < 0)
            return Error{"capture", 4, movie.string() + ": no pictures"};
        auto opened = openDecoderContext(format->streams[stream], false);
        if (!opened) return Error{"capture", 4, opened.error().message};
        codec = *opened;
        return {};
    }

    // The next picture, from the start again after the last one.
    bool next(std::vector<std::uint8_t>& planes) {
        // Two passes at most: the first may find the file used up, the second starts from the
        // beginning. A file that gives no picture even then answers false instead of looping for
        // ever.
        for (int attempts = 0; attempts < 2; ++attempts) {
            while (true) {
                int status = avcodec_receive_frame(codec, frame);
                if (status == 0) return convert(planes);
                if (status == AVERROR_EOF) break;
                status = av_read_frame(format, packet);
                if (status < 0) {
                    // At the end of the file a null packet puts the decoder into draining: the
                    // pictures it held back for reordering still come out, one per call, and then
                    // it reports AVERROR_EOF, which leaves the inner loop.
                    avcodec_send_packet(codec, nullptr);
                    continue;
                }
                if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
            }
            av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
            // Without the flush the drained decoder would go on answering end of file and take no
            // packets from the second pass.
            avcodec_flush_buffers(codec);
        }
        return false;
    }

    bool convert(std::vector<std::uint8_t>& planes) {
        // The cached scaler is reused while the picture's size and format stay the same and
        // replaced when they change mid-stream, so the colour details below are set again for
        // every picture.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      width, height, AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        int sourceFull = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        // Both sides get the same matrix, so only the range can change between source and target.
        // Brightness 0 and 1 << 16 (1.0 in 16.16 fixed point) for contrast and saturation leave
        // the picture's look alone.
        sws_setColorspaceDetails(scaler, coefficients, sourceFull, coefficients, fullRange ? 1 : 0, 0, 1 << 16,
                                 1 << 16);
        // NV12 is a full plane of luma followed by interleaved chroma at half the height, both
        // with rows of `width` bytes: at 640 x 480 the chroma starts at byte 307200.
        std::uint8_t* targets[2] = {planes.data(), planes.data() + static_cast<std::size_t>(width) * height};
        int strides[2] = {width, width};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, targets, strides);
        av_frame_unref(frame);
        return true;
    }
};

MovieFileCamera::MovieFileCamera(std::filesystem::path movie, CaptureDevicePosition position,
                                 CameraCapabilities capabilities)
    : CaptureDevice("movie-" + std::to_string(static_cast<int>(position)), position, capabilities),
      movie_(std::move(movie)) {}

MovieFileCamera::~MovieFileCamera() { stopCapture(); }

// A file does not come unplugged: a picture that cannot be read is only skipped.
Result<void> MovieFileCamera::startCapture(int width, int height, CapturePixelFormat format, int frameRate,
                                           FrameHandler handler, LossHandler) {
    stopCapture();
    auto reader = std::make_shared<Reader>();
    if (auto opened = reader->open(movie_); !opened) return opened.error();
    reader->width = width;
    reader->height = height;
    reader->fullRange = format == CapturePixelFormat::FullRangeNV12;
    // Without an asked rate the file's average counts, for example 30000/1001, a step of about
    // 33.4 ms. An unknown average of 0/0 gives NaN, which the negated test below catches along
    // with zero.
    double rate = frameRate > 0 ? frameRate : av_q2d(reader->format->streams[reader->stream]->avg_frame_rate);
    if (!(rate > 0)) rate = 30;
    reader_ = reader;
    thread_.start(1.0 / rate, [=, handler = std::move(handler)](double due) {
        // A new buffer for each picture, because the frame shares ownership of it and the next
        // step must not write into one still in use.
        auto planes = std::make_shared<std::vector<std::uint8_t>>(CameraFrame::planeBytes(width, height));
        if (!reader->next(*planes)) return;
        CameraFrame frame;
        frame.width = width;
        frame.height = height;
        frame.format = format;
        // The step's time, not the file's own timestamp, which would jump back whenever the movie
        // starts again.
        frame.presentationTime = due;
        frame.duration = 1.0 / rate;
        frame.planes = std::move(planes);
        frame.work = ClockedWork::begin();
        handler(std::move(frame));
    });
    return {};
}

void MovieFileCamera::stopCapture() {
    thread_.stop();
    reader_.reset();
}

}  // namespace platform
