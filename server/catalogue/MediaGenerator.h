#pragma once
// Makes the real media of the sample site with the ffmpeg command-line tool: for every
// media set, one MP4 (H.264 + AAC) of the set's length per quality, made from a test pattern
// with the title burned in and a tone, and a segmented stream (HLS playlist and segments)
// cut from each MP4 without re-encoding. A picture carries words only where the players
// draw none over it. A set cut from a longer one (MediaSpec::cutFrom) copies the start of
// its MP4s, without encoding anything again. Sets and qualities are made in parallel.
//
// Layout below the media folder:  <set>/<quality>.mp4   <set>/m_<quality>/index.m3u8, seg_NNN.ts

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "server/catalogue/MediaSpec.h"

namespace server {

class MediaGenerator {
public:
    struct Frame {
        int width;
        int height;
    };
    struct Quality {
        const char* tag;
        Frame sample;  // the sample videos' frame
        // The pre-roll ad's: the players' 16:9, as the site's ads fill the player rather than
        // play letterboxed under its badges.
        Frame advert;
        int videoBitrate;  // kbit/s
    };
    static const std::vector<Quality>& qualities();
    static constexpr int kSegmentSeconds = 2;

    // Every job of one set and quality (with the sets cut from it), to be run with the other
    // generation jobs. A set cut from one that is not in `media` is not made. Each job makes
    // its files in a scratch name and renames them into place when done.
    static std::vector<std::function<void()>> jobs(const std::vector<MediaSpec>& media,
                                                   const std::filesystem::path& mediaFolder);
    // True when every file of the set exists.
    static bool complete(const MediaSpec& media, const std::filesystem::path& mediaFolder);

private:
    // Each false (with a log line) when ffmpeg failed.
    static bool encode(const MediaSpec& media, const Quality& quality, const std::filesystem::path& mediaFolder);
    static bool cut(const MediaSpec& media, const MediaSpec& longer, const Quality& quality,
                    const std::filesystem::path& mediaFolder);
    static bool segment(const MediaSpec& media, const Quality& quality, const std::filesystem::path& mediaFolder);
    static std::string fontFile();
};

}  // namespace server
