/*
 * Gives the media layer its FFmpeg functions without linking the libraries' own: callers bind to
 * the C functions defined at the bottom, and each of those finds its namesake through
 * ffmpegFunction and passes the arguments on unchanged. ffmpegFunction searches the handles of
 * libraryHandles, whose first use opens the five libraries and limits FFmpeg's block size before
 * it gives out a handle. A library or function that is missing ends the process in
 * stopWithoutFfmpeg, so callers see only FFmpeg's own error codes. FfmpegLibraries::loaded asks
 * the dynamic loader directly, so asking does not load anything.
 */
#include "platform/media/FfmpegLibraries.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// AV_STRINGIFY expands its argument before quoting it, so the number goes into the name and not
// the word LIBAVUTIL_VERSION_MAJOR: were that 7, the result would be "libavutil.so.7". The library
// argument is quoted as written.
#define TAVO_FFMPEG_SONAME(library, major) "lib" #library ".so." AV_STRINGIFY(major)

// Dependencies first, as the dynamic loader orders them.
constexpr std::array<const char*, 5> kLibraryNames = {
    TAVO_FFMPEG_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),   TAVO_FFMPEG_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
    TAVO_FFMPEG_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), TAVO_FFMPEG_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
    TAVO_FFMPEG_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
};

// Being noreturn, it lets ffmpegFunction end without a return value and libraryHandles go on as if
// each check had passed. `detail` may be null, as dlerror answers null when it has no error to
// tell.
[[noreturn]] void stopWithoutFfmpeg(const char* what, const char* detail) {
    std::fprintf(stderr, "tavo: cannot load FFmpeg (%s): %s\n", what, detail ? detail : "unknown error");
    // abort need not flush stdio buffers, so the message is pushed out first in case stderr is
    // buffered.
    std::fflush(stderr);
    std::abort();
}

// The largest block FFmpeg may allocate at once. What a movie needs in one block is at most
// a picture plane (8 MB at 3840 x 2160, 67 MB at 8192 x 8192) or a stream's sample index
// (24 bytes a sample: 16 MB for three hours at 60 pictures a second). FFmpeg's own bound is
// 2 GB, and its MP4 reader sizes a table by the count its box declares before it reads an
// entry: 1,371 bytes of MP4 made it ask for 1.5 GB, which the sanitizers' allocator fills
// byte by byte, seconds a try.
constexpr std::size_t kLargestAllocation = std::size_t(128) << 20;

// Opened once for the process and never closed: FFmpeg keeps its codec tables in them. The
// allocation bound is set before anything else can call into them.
const std::array<void*, kLibraryNames.size()>& libraryHandles() {
    // The lambda runs inside the static's initialisation, so threads that arrive meanwhile wait
    // until the bound is set. Nothing in it may call a forwarder or ffmpegFunction: that would
    // enter this initialisation again from within.
    static const auto handles = [] {
        std::array<void*, kLibraryNames.size()> opened{};
        // RTLD_NOW resolves the libraries' symbols while opening them, so an incomplete
        // installation stops here by name and not in the middle of a movie. RTLD_LOCAL keeps their
        // symbols out of the lookups of libraries loaded later.
        for (std::size_t i = 0; i < kLibraryNames.size(); ++i)
            if (!(opened[i] = dlopen(kLibraryNames[i], RTLD_NOW | RTLD_LOCAL)))
                stopWithoutFfmpeg(kLibraryNames[i], dlerror());
        // Looked up by hand because ffmpegFunction needs the handles that are still being made.
        // decltype only reads the type from the header, so it leaves no reference for the linker
        // to resolve.
        auto* boundAllocations =  // libavutil's, the first loaded
            reinterpret_cast<decltype(&::av_max_alloc)>(dlsym(opened.front(), "av_max_alloc"));
        // Going on without the function would leave FFmpeg's own, far larger bound in force.
        if (!boundAllocations) stopWithoutFfmpeg("av_max_alloc", "no such function in libavutil");
        // 128 << 20 is 134,217,728 bytes, so a 67 MB plane fits with room to spare. A larger
        // request makes av_malloc return null, which FFmpeg handles as being out of memory.
        boundAllocations(kLargestAllocation);
        return opened;
    }();
    // An array of plain pointers has no destructor to run, so the handles stay usable for objects
    // that call FFmpeg while the process exits.
    return handles;
}

// Never returns null: it gives the first match in the order of kLibraryNames or ends the process.
// Searching by handle matters, since it looks in that library and its dependencies; a search of
// the whole process could find the forwarder of the same name here, which would then call itself.
void* ffmpegFunction(const char* name) {
    for (void* library : libraryHandles())
        if (void* function = dlsym(library, name)) return function;
    // The headers declare the function, so this is reached when the libraries found at run time do
    // not export it.
    stopWithoutFfmpeg(name, "no such function in the libraries");
}

}  // namespace

// True only when all five are in the process, whoever loaded them; a partly loaded set counts as
// not loaded. It does not tell whether libraryHandles has finished, as the bound is set after the
// last library is opened.
bool FfmpegLibraries::loaded() {
    for (const char* name : kLibraryNames) {
        void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
        // Returning early leaks nothing, because the references of the names before this one were
        // already given back.
        if (!library) return false;
        dlclose(library);  // only the reference RTLD_NOLOAD took
    }
    return true;
}

}  // namespace platform

// Each function the media layer calls, under FFmpeg's own name: the first call looks the
// real one up (a function-local static, so once and from any thread), every call forwards.
#define TAVO_FFMPEG_FORWARD(name, ...)                                                               \
    static const auto real = reinterpret_cast<decltype(&::name)>(::platform::ffmpegFunction(#name)); \
    return real(__VA_ARGS__)

extern "C" {

// A forwarder must repeat the header's signature, and a function newly used by the media layer
// needs one of its own here. Once `real` is set, a call costs a check of the static and an
// indirect call.
AVAudioFifo* av_audio_fifo_alloc(enum AVSampleFormat sample_fmt, int channels, int nb_samples) {
    TAVO_FFMPEG_FORWARD(av_audio_fifo_alloc, sample_fmt, channels, nb_samples);
}
// C++ allows returning a void expression from a void function, so the same macro serves functions
// with and without a result.
void av_audio_fifo_free(AVAudioFifo* af) { TAVO_FFMPEG_FORWARD(av_audio_fifo_free, af); }
int av_audio_fifo_read(AVAudioFifo* af, void** data, int nb_samples) {
    TAVO_FFMPEG_FORWARD(av_audio_fifo_read, af, data, nb_samples);
}
void av_audio_fifo_reset(AVAudioFifo* af) { TAVO_FFMPEG_FORWARD(av_audio_fifo_reset, af); }
int av_audio_fifo_size(AVAudioFifo* af) { TAVO_FFMPEG_FORWARD(av_audio_fifo_size, af); }
int av_audio_fifo_write(AVAudioFifo* af, void** data, int nb_samples) {
    TAVO_FFMPEG_FORWARD(av_audio_fifo_write, af, data, nb_samples);
}
int av_channel_layout_copy(AVChannelLayout* dst, const AVChannelLayout* src) {
    TAVO_FFMPEG_FORWARD(av_channel_layout_copy, dst, src);
}
void av_channel_layout_default(AVChannelLayout* ch_layout, int nb_channels) {
    TAVO_FFMPEG_FORWARD(av_channel_layout_default, ch_layout, nb_channels);
}
void av_channel_layout_uninit(AVChannelLayout* channel_layout) {
    TAVO_FFMPEG_FORWARD(av_channel_layout_uninit, channel_layout);
}
// The address of the caller's pointer goes through, so FFmpeg can null the caller's variable after
// freeing. The other functions here that free through a double pointer depend on this too.
void av_dict_free(AVDictionary** m) { TAVO_FFMPEG_FORWARD(av_dict_free, m); }
int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags) {
    TAVO_FFMPEG_FORWARD(av_dict_set, pm, key, value, flags);
}
int av_dict_set_int(AVDictionary** pm, const char* key, int64_t value, int flags) {
    TAVO_FFMPEG_FORWARD(av_dict_set_int, pm, key, value, flags);
}
// The array parameter is really a pointer: nothing is copied, and the caller's matrix must hold
// nine values.
double av_display_rotation_get(const int32_t matrix[9]) { TAVO_FFMPEG_FORWARD(av_display_rotation_get, matrix); }
int av_find_best_stream(AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                        const AVCodec** decoder_ret, int flags) {
    TAVO_FFMPEG_FORWARD(av_find_best_stream, ic, type, wanted_stream_nb, related_stream, decoder_ret, flags);
}
// With no arguments to pass, the macro ends in a plain real().
AVFrame* av_frame_alloc(void) { TAVO_FFMPEG_FORWARD(av_frame_alloc); }
void av_frame_free(AVFrame** frame) { TAVO_FFMPEG_FORWARD(av_frame_free, frame); }
int av_frame_get_buffer(AVFrame* frame, int align) { TAVO_FFMPEG_FORWARD(av_frame_get_buffer, frame, align); }
int av_frame_ref(AVFrame* dst, const AVFrame* src) { TAVO_FFMPEG_FORWARD(av_frame_ref, dst, src); }
void av_frame_unref(AVFrame* frame) { TAVO_FFMPEG_FORWARD(av_frame_unref, frame); }
int av_interleaved_write_frame(AVFormatContext* s, AVPacket* pkt) {
    TAVO_FFMPEG_FORWARD(av_interleaved_write_frame, s, pkt);
}
// Even a call as small as this loads all five libraries when it comes first, so making it at
// launch would move the whole cost there.
void av_log_set_level(int level) { TAVO_FFMPEG_FORWARD(av_log_set_level, level); }
int av_opt_set(void* obj, const char* name, const char* val, int search_flags) {
    TAVO_FFMPEG_FORWARD(av_opt_set, obj, name, val, search_flags);
}
// The packet comes from FFmpeg's allocator and must go back through av_packet_free, not through
// delete or free.
AVPacket* av_packet_alloc(void) { TAVO_FFMPEG_FORWARD(av_packet_alloc); }
void av_packet_free(AVPacket** pkt) { TAVO_FFMPEG_FORWARD(av_packet_free, pkt); }
void av_packet_move_ref(AVPacket* dst, AVPacket* src) { TAVO_FFMPEG_FORWARD(av_packet_move_ref, dst, src); }
void av_packet_rescale_ts(AVPacket* pkt, AVRational tb_src, AVRational tb_dst) {
    TAVO_FFMPEG_FORWARD(av_packet_rescale_ts, pkt, tb_src, tb_dst);
}
void av_packet_unref(AVPacket* pkt) { TAVO_FFMPEG_FORWARD(av_packet_unref, pkt); }
// The static's guard is held for the lookup only, not for the call, so a read that blocks on the
// network does not keep other threads out of FFmpeg.
int av_read_frame(AVFormatContext* s, AVPacket* pkt) { TAVO_FFMPEG_FORWARD(av_read_frame, s, pkt); }
int64_t av_rescale(int64_t a, int64_t b, int64_t c) { TAVO_FFMPEG_FORWARD(av_rescale, a, b, c); }
int av_samples_get_buffer_size(int* linesize, int nb_channels, int nb_samples, enum AVSampleFormat sample_fmt,
                               int align) {
    TAVO_FFMPEG_FORWARD(av_samples_get_buffer_size, linesize, nb_channels, nb_samples, sample_fmt, align);
}
int av_samples_set_silence(uint8_t** audio_data, int offset, int nb_samples, int nb_channels,
                           enum AVSampleFormat sample_fmt) {
    TAVO_FFMPEG_FORWARD(av_samples_set_silence, audio_data, offset, nb_samples, nb_channels, sample_fmt);
}
int av_seek_frame(AVFormatContext* s, int stream_index, int64_t timestamp, int flags) {
    TAVO_FFMPEG_FORWARD(av_seek_frame, s, stream_index, timestamp, flags);
}
uint8_t* av_stream_get_side_data(const AVStream* stream, enum AVPacketSideDataType type, size_t* size) {
    TAVO_FFMPEG_FORWARD(av_stream_get_side_data, stream, type, size);
}
uint8_t* av_stream_new_side_data(AVStream* stream, enum AVPacketSideDataType type, size_t size) {
    TAVO_FFMPEG_FORWARD(av_stream_new_side_data, stream, type, size);
}
// The texts come from libavutil, so a failed load cannot be described this way; stopWithoutFfmpeg
// prints the loader's text instead.
int av_strerror(int errnum, char* errbuf, size_t errbuf_size) {
    TAVO_FFMPEG_FORWARD(av_strerror, errnum, errbuf, errbuf_size);
}
int av_write_trailer(AVFormatContext* s) { TAVO_FFMPEG_FORWARD(av_write_trailer, s); }
AVCodecContext* avcodec_alloc_context3(const AVCodec* codec) { TAVO_FFMPEG_FORWARD(avcodec_alloc_context3, codec); }
// The codec lies in libavcodec's static data. Callers do not free it, and it stays valid because
// the libraries are never closed.
const AVCodec* avcodec_find_decoder(enum AVCodecID id) { TAVO_FFMPEG_FORWARD(avcodec_find_decoder, id); }
const AVCodec* avcodec_find_encoder(enum AVCodecID id) { TAVO_FFMPEG_FORWARD(avcodec_find_encoder, id); }
const AVCodec* avcodec_find_encoder_by_name(const char* name) {
    TAVO_FFMPEG_FORWARD(avcodec_find_encoder_by_name, name);
}
void avcodec_flush_buffers(AVCodecContext* avctx) { TAVO_FFMPEG_FORWARD(avcodec_flush_buffers, avctx); }
void avcodec_free_context(AVCodecContext** avctx) { TAVO_FFMPEG_FORWARD(avcodec_free_context, avctx); }
int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options) {
    TAVO_FFMPEG_FORWARD(avcodec_open2, avctx, codec, options);
}
int avcodec_parameters_from_context(AVCodecParameters* par, const AVCodecContext* codec) {
    TAVO_FFMPEG_FORWARD(avcodec_parameters_from_context, par, codec);
}
int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par) {
    TAVO_FFMPEG_FORWARD(avcodec_parameters_to_context, codec, par);
}
// Results come back unaltered, so callers can tell AVERROR(EAGAIN), which asks for more input,
// from AVERROR_EOF, the end of a drain.
int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame) {
    TAVO_FFMPEG_FORWARD(avcodec_receive_frame, avctx, frame);
}
int avcodec_receive_packet(AVCodecContext* avctx, AVPacket* avpkt) {
    TAVO_FFMPEG_FORWARD(avcodec_receive_packet, avctx, avpkt);
}
int avcodec_send_frame(AVCodecContext* avctx, const AVFrame* frame) {
    TAVO_FFMPEG_FORWARD(avcodec_send_frame, avctx, frame);
}
// A null packet is passed on as it is, since FFmpeg takes it as the request to drain.
int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt) {
    TAVO_FFMPEG_FORWARD(avcodec_send_packet, avctx, avpkt);
}
AVFormatContext* avformat_alloc_context(void) { TAVO_FFMPEG_FORWARD(avformat_alloc_context); }
int avformat_alloc_output_context2(AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name,
                                   const char* filename) {
    TAVO_FFMPEG_FORWARD(avformat_alloc_output_context2, ctx, oformat, format_name, filename);
}
void avformat_close_input(AVFormatContext** s) { TAVO_FFMPEG_FORWARD(avformat_close_input, s); }
int avformat_find_stream_info(AVFormatContext* ic, AVDictionary** options) {
    TAVO_FFMPEG_FORWARD(avformat_find_stream_info, ic, options);
}
void avformat_free_context(AVFormatContext* s) { TAVO_FFMPEG_FORWARD(avformat_free_context, s); }
AVStream* avformat_new_stream(AVFormatContext* s, const AVCodec* c) { TAVO_FFMPEG_FORWARD(avformat_new_stream, s, c); }
int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options) {
    TAVO_FFMPEG_FORWARD(avformat_open_input, ps, url, fmt, options);
}
int avformat_seek_file(AVFormatContext* s, int stream_index, int64_t min_ts, int64_t ts, int64_t max_ts, int flags) {
    TAVO_FFMPEG_FORWARD(avformat_seek_file, s, stream_index, min_ts, ts, max_ts, flags);
}
int avformat_write_header(AVFormatContext* s, AVDictionary** options) {
    TAVO_FFMPEG_FORWARD(avformat_write_header, s, options);
}
int avio_closep(AVIOContext** s) { TAVO_FFMPEG_FORWARD(avio_closep, s); }
int avio_open(AVIOContext** s, const char* url, int flags) { TAVO_FFMPEG_FORWARD(avio_open, s, url, flags); }
// The output's layout, format and rate come before the input's and have the same types, so
// swapping them would compile and convert the wrong way round.
int swr_alloc_set_opts2(struct SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt,
                        int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt,
                        int in_sample_rate, int log_offset, void* log_ctx) {
    TAVO_FFMPEG_FORWARD(swr_alloc_set_opts2, ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout,
                        in_sample_fmt, in_sample_rate, log_offset, log_ctx);
}
int swr_convert(struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count) {
    TAVO_FFMPEG_FORWARD(swr_convert, s, out, out_count, in, in_count);
}
void swr_free(struct SwrContext** s) { TAVO_FFMPEG_FORWARD(swr_free, s); }
int swr_get_out_samples(struct SwrContext* s, int in_samples) {
    TAVO_FFMPEG_FORWARD(swr_get_out_samples, s, in_samples);
}
int swr_init(struct SwrContext* s) { TAVO_FFMPEG_FORWARD(swr_init, s); }
void sws_freeContext(struct SwsContext* swsContext) { TAVO_FFMPEG_FORWARD(sws_freeContext, swsContext); }
// FFmpeg may free `context` and return another when the sizes or formats differ, so callers must
// keep the returned pointer and drop the old one.
struct SwsContext* sws_getCachedContext(struct SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat,
                                        int dstW, int dstH, enum AVPixelFormat dstFormat, int flags,
                                        SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param) {
    TAVO_FFMPEG_FORWARD(sws_getCachedContext, context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter,
                        dstFilter, param);
}
const int* sws_getCoefficients(int colorspace) { TAVO_FFMPEG_FORWARD(sws_getCoefficients, colorspace); }
struct SwsContext* sws_getContext(int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                                  enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
                                  const double* param) {
    TAVO_FFMPEG_FORWARD(sws_getContext, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter,
                        param);
}
int sws_scale(struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
              int srcSliceH, uint8_t* const dst[], const int dstStride[]) {
    TAVO_FFMPEG_FORWARD(sws_scale, c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}
// srcRange goes with inv_table and dstRange with table. The compiler cannot tell the neighbouring
// ints apart, so their order must follow the header.
int sws_setColorspaceDetails(struct SwsContext* c, const int inv_table[4], int srcRange, const int table[4],
                             int dstRange, int brightness, int contrast, int saturation) {
    TAVO_FFMPEG_FORWARD(sws_setColorspaceDetails, c, inv_table, srcRange, table, dstRange, brightness, contrast,
                        saturation);
}

}  // extern "C"

#undef TAVO_FFMPEG_FORWARD
#undef TAVO_FFMPEG_SONAME
