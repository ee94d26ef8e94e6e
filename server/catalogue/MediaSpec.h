#pragma once
// One set of real media files of the sample site (four qualities and their segmented
// streams), and the title burned into its pictures.

#include <string>
#include <vector>

namespace server {

struct MediaSpec {
    std::string id;     // folder name below "media", "m0", "m1" ...
    std::string title;  // drawn on the frames

    // The first `count` sets of the sample site.
    static std::vector<MediaSpec> sets(int count);
};

}  // namespace server
