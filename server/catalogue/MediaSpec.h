#pragma once
// One set of real media files of the sample site (four qualities and their segmented
// streams): the title burned into its pictures and its length. Every catalogue video plays
// one set and is listed with that set's length, so the length a screen shows is the one
// that plays.

#include <string>
#include <vector>

namespace server {

struct MediaSpec {
    // A sample video's test card, or the pre-roll ad's own picture, marked as an ad so that
    // nobody takes it for the video it comes before.
    enum class Look { Sample, Advert };

    std::string id;     // folder name below "media": "m0", "m1" ..., "l20" ... (by length)
    std::string title;  // drawn on the frames
    int seconds = kSampleSeconds;
    Look look = Look::Sample;
    // The longer set whose files' start this one's are, copied without encoding them again
    // ("" for a set made on its own); its length is then a whole number of segments.
    std::string cutFrom;

    static constexpr int kSampleSeconds = 8;

    // The first `count` sets of the sample site, 8 seconds each, whose titles the originals
    // channel's first videos carry.
    static std::vector<MediaSpec> sets(int count);
    // The sets of other lengths the rest of the catalogue plays, shortest first: a few
    // lengths only, since the longest is made at every quality on a first start (the
    // others are cut from it).
    static std::vector<MediaSpec> lengths();
    // Both of the above: every set the catalogue plays.
    static std::vector<MediaSpec> catalogueSets(int count);
    // The set the pre-roll ads play ("ad").
    static MediaSpec advert();
    static constexpr const char* kAdvertId = "ad";
    // The length as the site lists it ("totaltime"): milliseconds.
    std::string totaltime() const { return std::to_string(seconds * 1000); }
};

}  // namespace server
