#pragma once
// One set of real media files of the sample site (four qualities and their segmented
// streams), and the title burned into its pictures.

#include <string>
#include <vector>

namespace server {

struct MediaSpec {
    // A sample video's test card, or the pre-roll ad's own picture, marked as an ad so that
    // nobody takes it for the video it comes before.
    enum class Look { Sample, Advert };

    std::string id;     // folder name below "media", "m0", "m1" ...
    std::string title;  // drawn on the frames
    Look look = Look::Sample;

    // The first `count` sets of the sample site.
    static std::vector<MediaSpec> sets(int count);
    // The set the pre-roll ads play ("ad").
    static MediaSpec advert();
    static constexpr const char* kAdvertId = "ad";
};

}  // namespace server
