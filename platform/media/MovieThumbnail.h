#pragma once
// The first picture of a movie file, upright (its rotation metadata applied), as a frame
// or as encoded PNG or JPEG bytes. Only files inside the app's folders are read. Blocks
// while decoding: call it where the caller can afford a few milliseconds per file.

#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoFrame.h"

namespace platform {

class MovieThumbnail {
public:
    enum class Format { Png, Jpeg };

    static Result<VideoFrame> firstFrame(std::string_view path);
    static Result<Bytes> firstFrameData(std::string_view path, Format format);
    // Encodes an opaque frame (the alpha is dropped).
    static Result<Bytes> encode(const VideoFrame& frame, Format format);
};

}  // namespace platform
