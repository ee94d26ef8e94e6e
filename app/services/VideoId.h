#pragma once
// What the client takes as a video's id on the site, wherever an answer hands one over (the
// player asking a video's play information, the upload's save naming the new video): letters,
// digits, "_" and "-", not starting with "-" (a negative number is a peer's "no video"), at
// most kLongest bytes. Such an id is one path segment and one form value as it stands; any
// other text (a NUL, a "/", a blank, junk) names no video.

#include <cstddef>
#include <string_view>

namespace tavo {

class VideoId {
public:
    // Far past any id of the site; a longer one is no id but a peer's junk.
    static constexpr std::size_t kLongest = 64;

    static bool isValid(std::string_view id);
};

}  // namespace tavo
