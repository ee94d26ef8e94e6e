#pragma once
// Decodes one audio stream into the output's format: interleaved signed 16-bit stereo at
// 48 kHz, whatever the stream carries. One thread uses a decoder at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/media/MediaError.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

namespace platform {

struct AudioChunk {
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    double presentationTime = 0;        // seconds on the item's timeline
    std::vector<std::int16_t> samples;  // interleaved stereo

    int frameCount() const { return static_cast<int>(samples.size() / kChannels); }
    double duration() const { return static_cast<double>(frameCount()) / kSampleRate; }
};

class AudioDecoder {
public:
    static Result<std::unique_ptr<AudioDecoder>> create(const AVStream* stream, double timelineStart);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // As VideoDecoder::decode.
    bool decode(const AVPacket* packet, const std::function<bool(AudioChunk)>& emit);
    void flush();

private:
    AudioDecoder() = default;

    AVCodecContext* codec_ = nullptr;  // owned
    SwrContext* resampler_ = nullptr;  // owned
    AVFrame* frame_ = nullptr;         // owned
    double timeBase_ = 0;
    double timelineStart_ = 0;
};

}  // namespace platform
