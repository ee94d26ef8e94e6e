/*
 * Opens a codec for one stream and puts a resampler behind it, so that each decoded frame leaves
 * as a chunk of samples in the output's format. decode() hands the packet to decodePacket, whose
 * callback converts the frame, stamps it on the timeline and passes it to emit. After a seek,
 * flush() has to clear both the codec and the resampler, since each can hold old sound.
 */
#include "platform/media/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/media/DecoderContext.h"

namespace platform {

Result<std::unique_ptr<AudioDecoder>> AudioDecoder::create(const AVStream* stream, double timelineStart) {
    auto opened = openDecoderContext(stream, false);
    if (!opened) return opened.error();
    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder());
    decoder->codec_ = *opened;
    decoder->frame_ = av_frame_alloc();
    // A stream that gives no channel count is taken as stereo; the resampler set up next needs a
    // layout to convert from.
    if (decoder->codec_->ch_layout.nb_channels <= 0) av_channel_layout_default(&decoder->codec_->ch_layout, 2);

    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int status = swr_alloc_set_opts2(&decoder->resampler_, &stereo, AV_SAMPLE_FMT_S16, AudioChunk::kSampleRate,
                                     &decoder->codec_->ch_layout, decoder->codec_->sample_fmt,
                                     decoder->codec_->sample_rate, 0, nullptr);
    if (status < 0 || swr_init(decoder->resampler_) < 0)
        return MediaError::make(MediaError::DecodeFailed, "audio resampler set-up failed");
    decoder->timeBase_ = av_q2d(stream->time_base);
    decoder->timelineStart_ = timelineStart;
    return decoder;
}

AudioDecoder::~AudioDecoder() {
    // These FFmpeg calls accept null pointers, so a decoder given up halfway through create() is
    // released here too.
    swr_free(&resampler_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
}

void AudioDecoder::flush() {
    avcodec_flush_buffers(codec_);
    swr_init(resampler_);  // drops samples held back from before the seek
}

bool AudioDecoder::decode(const AVPacket* packet, const std::function<bool(AudioChunk)>& emit) {
    return decodePacket(codec_, frame_, packet, [&](AVFrame* decoded) {
        AudioChunk chunk;
        // An upper bound that includes samples the resampler still holds; the vector is cut to the
        // real count after the conversion.
        int capacity = swr_get_out_samples(resampler_, decoded->nb_samples);
        chunk.samples.resize(static_cast<std::size_t>(std::max(capacity, 0)) * AudioChunk::kChannels);
        auto* out = reinterpret_cast<std::uint8_t*>(chunk.samples.data());
        int produced = swr_convert(resampler_, &out, capacity, const_cast<const std::uint8_t**>(decoded->extended_data),
                                   decoded->nb_samples);
        // Read before the unref, which resets the frame's fields.
        std::int64_t stamp = decoded->best_effort_timestamp;
        av_frame_unref(decoded);
        if (produced < 0) return FrameTaken::Failed;
        chunk.samples.resize(static_cast<std::size_t>(produced) * AudioChunk::kChannels);
        // Stamp 96000 with a time base of 1/48000 is 2.0 s; with a timeline start of 0.5 the chunk
        // is due at 1.5.
        chunk.presentationTime = stamp == AV_NOPTS_VALUE ? 0 : stamp * timeBase_ - timelineStart_;
        if (chunk.samples.empty()) return FrameTaken::Next;
        return emit(std::move(chunk)) ? FrameTaken::Next : FrameTaken::Stop;
    });
}

}  // namespace platform
