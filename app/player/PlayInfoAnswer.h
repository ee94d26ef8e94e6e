#pragma once
// The play-information answer read into the video it is about: the duration (the first
// file that tells its total time, else the answer's own), the ids, the download switch, and
// the poster images where the video has none of its own; and the analytics events an
// answer counts. What the cycle does next is the engine's. Main thread only.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class Video;

class PlayInfoAnswer {
public:
    // The first "totaltime" of the files list `rfiles`, as text; none when no file has one.
    static std::optional<std::string> duration(const platform::Value& rfiles);
    // Whether the answer's "info" `info` can be read: a dictionary with an "rfiles" list.
    static bool isUsable(const platform::Value& info) { return info.isDictionary() && info["rfiles"].isArray(); }
    // Copies the answer's "info" dictionary `info` (with its "rfiles" list) into `video`.
    static void readInto(const platform::Value& info, Video& video);
    // The analytics events of an answer the topic player asked for, or one of an album's.
    static void countView(bool topicPlayer, bool album);
};

}  // namespace tavo
