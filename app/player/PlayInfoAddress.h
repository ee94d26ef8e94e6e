#pragma once
// The address the engine asks a video's play information at: the id comes from a peer and is
// only ever one path segment. The engine asks only for ids that are video ids (VideoId); any
// other is an invalid video (failure 2) without a request.

#include <string>

namespace tavo {

class Video;

class PlayInfoAddress {
public:
    // The play-information address of a video.
    static std::string playInfoUrl(const Video& video);
};

}  // namespace tavo
