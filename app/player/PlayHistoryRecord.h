#pragma once
// The engine's record in the play history: a single video or a series' episode carries the
// list's kind in its "vtype" ("0" for an album), and the position is in whole seconds, the
// whole duration once the video finished. A local recording leaves no record. Main thread
// only.

#include <memory>

namespace tavo {

class PlayListManager;
class Video;

class PlayHistoryRecord {
public:
    // `position` is the seconds played; a finished video records its duration instead.
    static void write(const std::shared_ptr<Video>& video, const PlayListManager& list, bool finished, double position);
};

}  // namespace tavo
