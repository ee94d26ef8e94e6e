/*
 * Encodes pictures and 16-bit sound with FFmpeg into a fragmented QuickTime movie, H.264 beside
 * mono AAC or PCM. create() opens a part file next to the target, the setters count until the
 * first append, and that append runs begin(), which opens the encoders and writes the header.
 * Pictures are scaled, encoded and drained to the muxer at once, while sound is laid on a sample
 * timeline in a fifo and encoded only as far as the pictures reach. finish() brings both streams
 * to a common end, writes the trailer and renames the part file to the target; cancel() or the
 * destructor discards it. The first failure stays in failure_, and later appends and finish()
 * answer with it.
 */
#include "platform/media/MovieEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/foundation/Config.h"
#include "platform/media/MediaSource.h"

namespace platform {
namespace {

constexpr int kVideoTimescale = 90'000;  // whole ticks for 24, 25, 30 and 60 frames a second

Error writeError(std::string message) { return MediaError::make(MediaError::EncodeFailed, std::move(message)); }

// The part file lies in the target's own folder, so the rename in finish() stays on one file
// system and replaces the target in one step. For clip.mov the name is like .clip.mov.48213.part;
// the random number keeps two recordings to one target apart.
std::filesystem::path partialPathFor(const std::filesystem::path& target) {
    std::random_device random;
    return target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(random() % 1'000'000) + ".part");
}

}  // namespace

MovieSettings MovieSettings::fromConfig(int width, int height) {
    MovieSettings settings;
    settings.width = width;
    settings.height = height;
    auto& config = Config::shared();
    settings.encoderPreset = config.text("capture.writer.preset", settings.encoderPreset);
    settings.encoderThreads = static_cast<int>(config.integer("capture.writer.threads", 0));
    // The frame rate is nominal: it goes to the encoder as a hint and sets the length of the held
    // last picture, while the times given to appendVideo() decide the real spacing.
    settings.frameRate = static_cast<int>(config.integer("capture.frameRate", settings.frameRate));
    return settings;
}

// Owns the FFmpeg objects of one movie. create() fills in format, begin() the encoders, the
// resampler and the fifo, so a movie that never began is freed with most of these still null.
struct MovieEncoder::Streams {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to format and are freed with it.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* picture = av_frame_alloc();
    AVFrame* lastPicture = av_frame_alloc();  // shares the last picture's buffer
    AVFrame* sound = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // In ticks of kVideoTimescale; stays unset until a picture is accepted, which finish() reads
    // as nothing recorded.
    std::int64_t lastVideoPts = AV_NOPTS_VALUE;
    // The distance between the last two pictures, also taken as the length of the last one. The
    // first picture has no predecessor, so it starts with 3000 ticks, a thirtieth of a second.
    std::int64_t videoFrameTicks = kVideoTimescale / 30;
    // Counted in samples at the movie's rate. queueSound() moves this forward as sound comes in,
    // encodeAudioFrames() moves fifoPts forward as sound goes out.
    std::int64_t nextSample = AV_NOPTS_VALUE;  // where the next appended sample goes
    std::int64_t fifoPts = AV_NOPTS_VALUE;     // the time of the fifo's first sample

    ~Streams() {
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        av_frame_free(&lastPicture);
        if (fifo) av_audio_fifo_free(fifo);
        swr_free(&resampler);
        sws_freeContext(scaler);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (format) {
            // finish() has already closed the file after a good trailer and left pb null, which
            // avio_closep accepts; after a cancel or a failure the file is closed here.
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

MovieEncoder::MovieEncoder(std::filesystem::path target, std::filesystem::path partial, MovieSettings settings)
    : target_(std::move(target)),
      partial_(std::move(partial)),
      settings_(std::move(settings)),
      streams_(std::make_unique<Streams>()) {}

MovieEncoder::~MovieEncoder() {
    // An encoder dropped without finish() leaves no part file behind.
    if (!closed_) cancel();
}

// Prepares only the muxer and the part file. The encoders wait for begin(), so the sound format,
// transform and metadata can still be set on the encoder this returns.
Result<std::unique_ptr<MovieEncoder>> MovieEncoder::create(std::filesystem::path target, MovieSettings settings) {
    // Failures come back as values; the encoders' own chatter would only repeat them on stderr.
    static const bool quiet = [] {
        // The level holds for the whole process, so it is set once, on the first call.
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    // YUV 4:2:0 keeps one colour sample for each two by two pixels, so both sides must divide by
    // two.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2)
        return writeError("the picture size must be even and not empty");
    auto partial = partialPathFor(target);
    // From here on an early return destroys the encoder, whose destructor closes and cleans up
    // what was made so far.
    std::unique_ptr<MovieEncoder> encoder(new MovieEncoder(target, partial, std::move(settings)));
    auto& streams = *encoder->streams_;
    if (avformat_alloc_output_context2(&streams.format, nullptr, "mov", nullptr) < 0 || !streams.format)
        return writeError("no QuickTime muxer");
    // Create the file ourselves first: exclusive, so a planted link is never followed, and
    // locked, so that no sweep of leftovers takes it while it is written.
    auto part = PartFile::create(partial);
    if (!part) return writeError("cannot write in " + target.parent_path().string() + ": " + part.error().message);
    encoder->partLock_ = std::move(*part);
    // The "file:" prefix keeps FFmpeg from reading a colon in the path as the end of a protocol
    // name.
    int status = avio_open(&streams.format->pb, ("file:" + partial.string()).c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        std::filesystem::remove(partial);
        return writeError("cannot write " + partial.string() + ": " + ffmpegErrorText(status));
    }
    return encoder;
}

Error MovieEncoder::fail(std::string message) {
    // The first failure wins: a later message is dropped and the caller gets the original cause,
    // since what follows is often only a consequence of it.
    if (!failure_) failure_ = writeError(std::move(message));
    return *failure_;
}

Result<void> MovieEncoder::outcome() const {
    if (failure_) return *failure_;
    return {};
}

void MovieEncoder::setAudioFormat(int sampleRate, int channels, bool passthrough) {
    // Once the header is written the tracks are fixed, so later changes are ignored. A sample rate
    // of 0 gives a movie without a sound track.
    if (begun_) return;
    settings_.audioSampleRate = sampleRate;
    settings_.audioChannels = channels;
    settings_.audioPassthrough = passthrough;
}

void MovieEncoder::setTransform(const AffineTransform& transform) {
    if (!begun_) settings_.transform = transform;
}

void MovieEncoder::setMetadata(std::vector<std::pair<std::string, std::string>> metadata) {
    if (!begun_) settings_.metadata = std::move(metadata);
}

Result<void> MovieEncoder::begin() {
    // Each append calls this, so repeated calls must be cheap and harmless. After a failure it
    // returns that failure instead of trying again, which also stops the appends that called it.
    if (failure_ || begun_) return outcome();
    auto& s = *streams_;
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) return fail("no H.264 encoder (libx264)");
    s.video = avcodec_alloc_context3(h264);
    s.video->width = settings_.width;
    s.video->height = settings_.height;
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->time_base = {1, kVideoTimescale};
    s.video->framerate = {settings_.frameRate, 1};
    s.video->bit_rate = settings_.videoBitRate;
    s.video->gop_size = settings_.maxKeyFrameInterval;
    // Pictures leave in the order they came: the sound stays aligned from the first one,
    // and nothing waits on later pictures.
    s.video->max_b_frames = 0;
    // With 0 threads FFmpeg lets the encoder choose the number itself.
    s.video->thread_count = settings_.encoderThreads;
    s.video->color_range = AVCOL_RANGE_MPEG;
    // The muxer wants the codec's parameter sets in the file header and not in front of key
    // frames. The flag only works when set before avcodec_open2.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(s.video->priv_data, "preset", settings_.encoderPreset.c_str(), 0);
    // A scene cut may come early, never later than the interval.
    av_opt_set(s.video->priv_data, "x264-params", "scenecut=40", 0);
    int status = avcodec_open2(s.video, h264, nullptr);
    if (status < 0) return fail("H.264 encoder: " + ffmpegErrorText(status));
    s.videoStream = avformat_new_stream(s.format, nullptr);
    // Copied after opening, because opening the encoder produces the extradata that the track's
    // description needs.
    avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
    s.videoStream->time_base = s.video->time_base;
    if (!settings_.transform.isIdentity()) {
        // The track matrix, rows (a b u) (c d v) (tx ty w): 16.16 fixed point, w in 2.30.
        auto* matrix = reinterpret_cast<std::int32_t*>(
            av_stream_new_side_data(s.videoStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
        if (!matrix) return fail("out of memory for the picture's transform");
        const auto& t = settings_.transform;
        // 1.0 becomes 65536, and a shift of 1080 pixels becomes 70778880. A quarter turn with b =
        // 1 and c = -1 gives 65536 and -65536 in those places.
        auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536)); };
        const std::int32_t values[9] = {fixed(t.a), fixed(t.b),  0,           fixed(t.c), fixed(t.d),
                                        0,          fixed(t.tx), fixed(t.ty), 1 << 30};
        std::copy(std::begin(values), std::end(values), matrix);
    }
    for (const auto& [key, value] : settings_.metadata) av_dict_set(&s.format->metadata, key.c_str(), value.c_str(), 0);

    if (settings_.audioSampleRate > 0) {
        bool passthrough = settings_.audioPassthrough;
        const AVCodec* codec = avcodec_find_encoder(passthrough ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
        if (!codec) return fail(passthrough ? "no PCM encoder" : "no AAC encoder");
        s.audio = avcodec_alloc_context3(codec);
        s.audio->sample_fmt = passthrough ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        s.audio->sample_rate = settings_.audioSampleRate;
        // AAC is mixed down to mono whatever comes in; PCM keeps the channels of the input.
        av_channel_layout_default(&s.audio->ch_layout, passthrough ? settings_.audioChannels : 1);
        if (!passthrough) s.audio->bit_rate = settings_.audioBitRate;
        s.audio->time_base = {1, settings_.audioSampleRate};
        if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        status = avcodec_open2(s.audio, codec, nullptr);
        if (status < 0) return fail("sound encoder: " + ffmpegErrorText(status));
        s.audioStream = avformat_new_stream(s.format, nullptr);
        avcodec_parameters_from_context(s.audioStream->codecpar, s.audio);
        s.audioStream->time_base = s.audio->time_base;
        AVChannelLayout input;
        av_channel_layout_default(&input, settings_.audioChannels);
        // Input and output share one sample rate, so only the sample format and the channels
        // change. queueSound() relies on this when it counts input samples as movie samples.
        status = swr_alloc_set_opts2(&s.resampler, &s.audio->ch_layout, s.audio->sample_fmt, s.audio->sample_rate,
                                     &input, AV_SAMPLE_FMT_S16, settings_.audioSampleRate, 0, nullptr);
        av_channel_layout_uninit(&input);
        if (status < 0 || swr_init(s.resampler) < 0) return fail("sound conversion could not start");
        // Room for 4096 samples to start with; the fifo grows by itself when more is written.
        s.fifo = av_audio_fifo_alloc(s.audio->sample_fmt, s.audio->ch_layout.nb_channels, 1024 * 4);
    }

    AVDictionary* options = nullptr;
    // FFmpeg takes this in microseconds: an interval of 2 seconds is passed as 2000000.
    av_dict_set_int(&options, "frag_duration", static_cast<std::int64_t>(settings_.fragmentInterval * 1'000'000), 0);
    // Metadata under its own keys needs the tags the muxer writes only when asked.
    av_dict_set(&options, "movflags",
                settings_.metadata.empty() ? "+empty_moov+default_base_moof"
                                           : "+empty_moov+default_base_moof+use_metadata_tags",
                0);
    // With empty_moov the movie's header goes out now, before any sample, so the tracks, the
    // matrix and the metadata must be complete at this point. The muxer may also change the
    // streams' time bases here, which is why drain() rescales each packet.
    status = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    if (status < 0) return fail("movie header: " + ffmpegErrorText(status));
    // Set only after the header is written, so an attempt that failed half way does not count as
    // begun.
    begun_ = true;
    return {};
}

Result<void> MovieEncoder::appendVideo(const VideoFrame& bgra, double time) {
    // An empty picture fails the whole movie, unlike a time that does not fit, which encodeVideo()
    // skips without an error.
    if (bgra.empty()) return fail("an empty picture");
    const std::uint8_t* planes[] = {bgra.pixels()};
    int strides[] = {bgra.stride};
    return encodeVideo(planes, strides, AV_PIX_FMT_BGRA, bgra.width, bgra.height, time);
}

Result<void> MovieEncoder::appendVideo(const CameraFrame& nv12, double time) {
    if (!nv12.planes || nv12.planes->size() < CameraFrame::planeBytes(nv12.width, nv12.height))
        return fail("a camera frame without its planes");
    const std::uint8_t* planes[] = {nv12.luma(), nv12.chroma()};
    // The chroma plane has half as many samples across, but two bytes for each (Cb and Cr), so its
    // rows are as long as the luma rows.
    int strides[] = {nv12.width, nv12.width};
    auto& s = *streams_;
    if (auto begun = begin(); !begun) return begun;
    // The source range decides the conversion; the movie is video range.
    s.scaler = sws_getCachedContext(s.scaler, nv12.width, nv12.height, AV_PIX_FMT_NV12, settings_.width,
                                    settings_.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s.scaler) {
        const int* matrix =
            sws_getCoefficients(nv12.matrix == CaptureMatrix::ITU_R_709_2 ? SWS_CS_ITU709 : SWS_CS_ITU601);
        // The same matrix on both sides leaves the colours' encoding as it is and converts only
        // the range, with 0 as the movie's video range. Brightness stays at 0, contrast and
        // saturation at 1.0 (1 << 16).
        sws_setColorspaceDetails(s.scaler, matrix, nv12.fullRange() ? 1 : 0, matrix, 0, 0, 1 << 16, 1 << 16);
    }
    // encodeVideo() asks for a scaler with the same sizes and formats, so it gets this context
    // back with the colour settings above still in place.
    return encodeVideo(planes, strides, AV_PIX_FMT_NV12, nv12.width, nv12.height, time);
}

Result<void> MovieEncoder::encodeVideo(const std::uint8_t* const planes[], const int strides[], int format, int width,
                                       int height, double time) {
    if (auto begun = begin(); !begun) return begun;
    auto& s = *streams_;
    // Times are rounded to whole ticks, so 1/30 s becomes 3000. Two times less than a tick apart
    // can fall on the same tick, and the second is then skipped below.
    auto pts = static_cast<std::int64_t>(std::llround(time * kVideoTimescale));
    if (!std::isfinite(time) || pts < 0 || (s.lastVideoPts != AV_NOPTS_VALUE && pts <= s.lastVideoPts))
        return {};  // a repeated or backward time has no place in the movie
    s.scaler = sws_getCachedContext(s.scaler, width, height, static_cast<AVPixelFormat>(format), settings_.width,
                                    settings_.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) return fail("picture conversion could not start");
    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = settings_.width;
    s.picture->height = settings_.height;
    // A new buffer for each picture: the encoder and lastPicture may still hold references to the
    // one before.
    if (av_frame_get_buffer(s.picture, 0) < 0) return fail("out of memory for a picture");
    sws_scale(s.scaler, planes, strides, 0, height, s.picture->data, s.picture->linesize);
    // Must come before lastVideoPts is overwritten. After pictures at 3000 and 6750 the spacing is
    // 3750 ticks.
    if (s.lastVideoPts != AV_NOPTS_VALUE) s.videoFrameTicks = pts - s.lastVideoPts;
    s.lastVideoPts = pts;
    s.picture->pts = pts;
    // av_frame_ref needs an empty destination, so the reference to the previous picture goes
    // first.
    av_frame_unref(s.lastPicture);
    if (av_frame_ref(s.lastPicture, s.picture) < 0) return fail("out of memory for a picture");
    int status = avcodec_send_frame(s.video, s.picture);
    av_frame_unref(s.picture);
    if (status < 0) return fail("H.264 encoder: " + ffmpegErrorText(status));
    // Sound that was waiting for this picture is not encoded here; it follows with the next
    // appendAudio() or in finish().
    return drain(0, false);
}

// `time` is that of the block's first sample. Blocks are joined without gaps as long as their
// times differ only a little from the running sample count, so jitter in the timestamps does not
// become clicks.
Result<void> MovieEncoder::appendAudio(const AudioSamples& sound, double time) {
    if (auto begun = begin(); !begun) return begun;
    auto& s = *streams_;
    // A movie without a sound track, an empty block or a time that is not finite is passed over as
    // a success.
    if (!s.audio || sound.frameCount() == 0 || !std::isfinite(time)) return {};
    if (sound.channels != settings_.audioChannels || sound.sampleRate != settings_.audioSampleRate)
        return fail("sound in another format than the movie's");
    int rate = settings_.audioSampleRate;
    auto start = static_cast<std::int64_t>(std::llround(time * rate));
    const std::int16_t* data = sound.samples->data();
    int count = sound.frameCount();
    // The first block fixes where the sound begins. A start before zero is moved to zero, since
    // the movie has no time before that.
    if (s.nextSample == AV_NOPTS_VALUE) s.nextSample = s.fifoPts = std::max<std::int64_t>(start, 0);
    std::int64_t drift = start - s.nextSample;
    // Deviations up to half a block are taken as jitter. At 48000 Hz with 480 samples, a block due
    // at 47000 that says 48000 is 1000 late, so 1000 samples of silence go in first. One that says
    // 46700 overlaps by 300, so its first 300 samples are dropped and 180 remain.
    if (std::llabs(drift) > count / 2) {
        if (drift > 0) {  // a hole: fill it with silence
            std::vector<std::int16_t> silence(static_cast<std::size_t>(drift) * sound.channels, 0);
            if (auto queued = queueSound(silence.data(), static_cast<int>(drift)); !queued) return queued;
        } else {  // an overlap: drop what was already laid down
            // A block that lies entirely in the past is skipped whole, which leaves a count of 0
            // and nothing to queue.
            int skip = static_cast<int>(std::min<std::int64_t>(-drift, count));
            data += static_cast<std::ptrdiff_t>(skip) * sound.channels;
            count -= skip;
        }
    }
    if (count > 0)
        if (auto queued = queueSound(data, count); !queued) return queued;
    return encodeAudioFrames(false);
}

Result<void> MovieEncoder::queueSound(const std::int16_t* data, int count) {
    auto& s = *streams_;
    // One plane either way: AAC's float samples are mono, PCM's are interleaved.
    constexpr int kSlack = 64;  // what the converter may still hold from the last call
    int size =
        av_samples_get_buffer_size(nullptr, s.audio->ch_layout.nb_channels, count + kSlack, s.audio->sample_fmt, 1);
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(std::max(size, 0)));
    const auto* input = reinterpret_cast<const std::uint8_t*>(data);
    auto* output = converted.data();
    // The output has room for the slack as well, so samples left in the converter can come out
    // together with this block.
    int made = swr_convert(s.resampler, &output, count + kSlack, &input, count);
    if (made < 0) return fail("sound conversion: " + ffmpegErrorText(made));
    av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(&output), made);
    // Advances by what came in, so the next block's drift is measured against the input's own
    // timeline.
    s.nextSample += count;
    return {};
}

// Without `flush` only whole frames covered by pictures are encoded; with it the fifo is emptied
// whatever the pictures cover, so finish() trims it first.
Result<void> MovieEncoder::encodeAudioFrames(bool flush) {
    auto& s = *streams_;
    // PCM encoders report a frame size of 0, as they take blocks of any length; 1024 is used for
    // them.
    int frameSize = s.audio->frame_size > 0 ? s.audio->frame_size : 1024;
    // Sound waits in the fifo until the pictures cover it, so the finish can end both together.
    auto coveredByPictures = [&] { return s.fifoPts + s.audio->initial_padding + frameSize <= pictureEndInSamples(); };
    while ((av_audio_fifo_size(s.fifo) >= frameSize && coveredByPictures()) ||
           (flush && av_audio_fifo_size(s.fifo) > 0)) {
        int take = std::min(frameSize, av_audio_fifo_size(s.fifo));
        s.sound->format = s.audio->sample_fmt;
        s.sound->sample_rate = s.audio->sample_rate;
        av_channel_layout_copy(&s.sound->ch_layout, &s.audio->ch_layout);
        s.sound->nb_samples = frameSize;  // a short last frame is padded with silence
        if (av_frame_get_buffer(s.sound, 0) < 0) return fail("out of memory for sound");
        // The whole frame is silenced before the read, so the part a short read leaves untouched
        // is silence and not old memory.
        av_samples_set_silence(s.sound->data, 0, frameSize, s.audio->ch_layout.nb_channels, s.audio->sample_fmt);
        av_audio_fifo_read(s.fifo, reinterpret_cast<void**>(s.sound->data), take);
        // An encoder that accepts a short last frame gets only the real samples; others get the
        // full padded frame.
        if (take < frameSize && (s.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME))
            s.sound->nb_samples = take;
        // The encoder's priming samples are laid in the movie (fragments carry no edit
        // list to hide them), so no packet has a time before the first picture.
        s.sound->pts = s.fifoPts + s.audio->initial_padding;
        // Only the samples taken count, not the padding, so fifoPts stays the time of whatever is
        // now first in the fifo.
        s.fifoPts += take;
        int status = avcodec_send_frame(s.audio, s.sound);
        av_frame_unref(s.sound);
        if (status < 0) return fail("sound encoder: " + ffmpegErrorText(status));
        if (auto drained = drain(1, false); !drained) return drained;
    }
    return {};
}

// The last picture ends one spacing after it starts: pts 90000 with 3000 ticks ends at 93000,
// which is sample 49600 at 48000 Hz. Before any picture the end is 0, which holds all sound back.
std::int64_t MovieEncoder::pictureEndInSamples() const {
    const auto& s = *streams_;
    if (s.lastVideoPts == AV_NOPTS_VALUE) return 0;
    return av_rescale(s.lastVideoPts + s.videoFrameTicks, s.audio->sample_rate, kVideoTimescale);
}

// Sound that would run on after the last picture is left out: the two streams end together.
void MovieEncoder::trimSoundToPictures() {
    auto& s = *streams_;
    // Without this the unset time would enter the arithmetic below as a huge negative number.
    if (s.fifoPts == AV_NOPTS_VALUE) return;  // no sound came
    // The encoder's last packet is a whole frame of sound, so keep whole frames only.
    int frameSize = s.audio->frame_size > 0 ? s.audio->frame_size : 1024;
    auto room = pictureEndInSamples() - (s.fifoPts + s.audio->initial_padding);
    // Rounds down to whole frames: room for 2500 samples keeps 2048. Negative room keeps nothing,
    // and when the fifo holds less than the room, all of it stays.
    auto keep = static_cast<int>(std::clamp<std::int64_t>(room / frameSize * frameSize, 0, av_audio_fifo_size(s.fifo)));
    if (keep >= av_audio_fifo_size(s.fifo)) return;
    // Sized for one sample more than is kept, because FFmpeg rejects a size request for 0 samples
    // and the buffer must exist even when nothing stays.
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(std::max(
        av_samples_get_buffer_size(nullptr, s.audio->ch_layout.nb_channels, keep + 1, s.audio->sample_fmt, 1), 0)));
    void* planes[] = {kept.data()};
    // The fifo can only be read from the front, so the part to keep is read out, the rest is
    // cleared and that part is written back. It still begins at fifoPts.
    av_audio_fifo_read(s.fifo, planes, keep);
    av_audio_fifo_reset(s.fifo);
    av_audio_fifo_write(s.fifo, planes, keep);
}

// Moves each packet the encoder has ready into the muxer; stream 0 is the picture, any other
// number the sound.
Result<void> MovieEncoder::drain(int stream, bool flush) {
    auto& s = *streams_;
    AVCodecContext* codec = stream == 0 ? s.video : s.audio;
    AVStream* target = stream == 0 ? s.videoStream : s.audioStream;
    // A null frame tells the encoder that no more input comes, so it gives up what it still holds.
    // It takes no frames after that.
    if (flush) avcodec_send_frame(codec, nullptr);
    while (true) {
        int status = avcodec_receive_packet(codec, s.packet);
        // EAGAIN means the encoder wants more input, EOF that a flush is complete; both are a
        // normal end of the loop.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return {};
        if (status < 0) return fail("encoder: " + ffmpegErrorText(status));
        if (stream == 0) s.packet->duration = s.videoFrameTicks;
        s.packet->stream_index = target->index;
        av_packet_rescale_ts(s.packet, codec->time_base, target->time_base);
        // The muxer orders packets of both streams by time and takes over the packet's data, so
        // s.packet comes back empty for the next round.
        status = av_interleaved_write_frame(s.format, s.packet);
        // Writes are buffered, so a full disk may show up in pb->error while the call itself
        // reports success.
        if (status < 0 || s.format->pb->error < 0)
            return fail("writing the movie: " + ffmpegErrorText(status < 0 ? status : s.format->pb->error));
    }
}

// Pictures dropped at the end of a recording (a loaded machine drops them on the way) would
// leave the movie short of the time recorded: the last one is shown again a frame before the
// end, so that the pictures run until then.
Result<void> MovieEncoder::holdLastPicture(std::int64_t end) {
    auto& s = *streams_;
    const std::int64_t frame = kVideoTimescale / std::max(settings_.frameRate, 1);
    // With a frame of 3000 ticks and the last picture at 90000, an end at 92000 leaves no room for
    // another picture, so the last one is given 2000 ticks. An end at 180000 repeats it at 177000.
    if (end - frame <= s.lastVideoPts || !s.lastPicture->buf[0]) {
        // A packet still in the encoder takes this length; the muxer keeps it for the last.
        if (end > s.lastVideoPts) s.videoFrameTicks = end - s.lastVideoPts;
        return {};
    }
    // Only the time on this frame changes; the pixels are still the buffer shared with the last
    // encoded picture.
    s.lastPicture->pts = end - frame;
    int status = avcodec_send_frame(s.video, s.lastPicture);
    av_frame_unref(s.lastPicture);
    if (status < 0) return fail("H.264 encoder: " + ffmpegErrorText(status));
    s.lastVideoPts = end - frame;
    s.videoFrameTicks = frame;
    return drain(0, false);
}

// The order matters: holding the last picture moves the end of the pictures, the sound is trimmed
// to that end, and both encoders must be flushed before the trailer. The file is closed before the
// rename, so that the target's name only ever gets a complete movie.
Result<void> MovieEncoder::finish(std::optional<double> pictureEnd) {
    // A call after finish() or cancel() returns an error and leaves the files alone.
    if (closed_) return failure_ ? *failure_ : fail("the movie was already closed");
    auto& s = *streams_;
    // Each step below keeps its failure in failure_, which the next steps and the answer read.
    if (!failure_ && (!begun_ || s.lastVideoPts == AV_NOPTS_VALUE)) fail("nothing was recorded");
    if (!failure_ && pictureEnd && std::isfinite(*pictureEnd))
        (void)holdLastPicture(static_cast<std::int64_t>(std::llround(*pictureEnd * kVideoTimescale)));
    if (!failure_) (void)drain(0, true);
    if (!failure_ && s.audio) {
        trimSoundToPictures();
        (void)encodeAudioFrames(true);
        if (!failure_) (void)drain(1, true);
    }
    if (!failure_) {
        int status = av_write_trailer(s.format);
        if (status < 0 || s.format->pb->error < 0)
            fail("closing the movie: " + ffmpegErrorText(status < 0 ? status : s.format->pb->error));
    }
    if (!failure_) {
        // Closing writes out the last buffered bytes and can fail, so it is checked here and not
        // left to the destructor of Streams.
        int status = avio_closep(&s.format->pb);
        if (status < 0) fail("closing the movie: " + ffmpegErrorText(status));
    }
    if (!failure_) {
        std::error_code error;
        std::filesystem::rename(partial_, target_, error);
        if (error) fail("moving the movie to " + target_.string() + ": " + error.message());
    }
    // Runs on success and failure alike: it frees the encoders and removes a part file that was
    // not renamed.
    close();
    return outcome();
}

void MovieEncoder::cancel() {
    if (closed_) return;
    close();
}

void MovieEncoder::close() {
    closed_ = true;
    streams_.reset();  // closes the file when still open
    std::error_code ignored;
    // After a successful rename nothing is left under this name. After a cancel or a failure, a
    // failed rename included, the unfinished movie is deleted.
    if (failure_ || std::filesystem::exists(partial_, ignored)) std::filesystem::remove(partial_, ignored);
    partLock_.reset();  // only once nothing is left under the part file's name
}

}  // namespace platform
