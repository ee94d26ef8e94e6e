#pragma once
// The address the engine asks a video's play information at, and which videos it asks for at
// all: the id comes from a peer and is only ever one path segment.

#include <string>

namespace tavo {

class Video;

class PlayInfoAddress {
public:
    // The play-information address of a video.
    static std::string playInfoUrl(const Video& video);
    // Whether the engine asks the play information of a video with this id: a plain id of
    // letters, digits, "_" and "-" that is not a negative number. Any other id is an
    // invalid video (failure 2) without a request.
    static bool isRequestableId(const std::string& flvid);
};

}  // namespace tavo
