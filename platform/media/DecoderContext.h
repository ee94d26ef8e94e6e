#pragma once
// The opened codec context that both decoders start from.

#include <functional>

#include "platform/media/MediaError.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace platform {

// A decoder for the stream, opened; `threaded` lets pictures larger than 720p use a few
// cores. The caller frees it with avcodec_free_context.
Result<AVCodecContext*> openDecoderContext(const AVStream* stream, bool threaded);

// What a decoder does with one decoded frame: go on, stop early, or give up.
enum class FrameTaken { Next, Stop, Failed };
// Sends a packet (null: drain at the end) and hands every decoded frame to `take`, which
// unreferences it. False on a decoding error (FFmpeg's code in `error`, when given) or when
// `take` failed.
bool decodePacket(AVCodecContext* codec, AVFrame* frame, const AVPacket* packet,
                  const std::function<FrameTaken(AVFrame*)>& take, int* error = nullptr);

}  // namespace platform
