#pragma once
// The opened codec context that both decoders start from.

#include <variant>

#include "platform/media/MediaError.h"

struct AVCodecContext;
struct AVStream;

namespace platform {

// A decoder for the stream, opened; `threaded` lets it use every core. The caller frees
// it with avcodec_free_context.
std::variant<AVCodecContext*, MediaError> openDecoderContext(const AVStream* stream, bool threaded);

}  // namespace platform
