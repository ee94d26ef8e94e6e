#pragma once
// The engine's record in the play history: a single video or a series' episode carries the
// list's kind in its "vtype" ("0" for an album), and the position is in whole seconds, the
// whole duration once the video finished. A local recording leaves no record.
//
// Once a cycle's video finished, its record stands until the next cycle starts: the player
// views stop the engine at the end, so a stop after it (leaving the end screen, a related
// video chosen there) would only find position 0 and turn "watched to the end" into "less
// than 15 seconds". Main thread only.

#include <memory>

namespace tavo {

class PlayListManager;
class Video;

class PlayHistoryRecord {
public:
    // `position` is the seconds played; a finished video records its duration instead. A
    // stop that is not finished records nothing after the cycle's finished record.
    void write(const std::shared_ptr<Video>& video, const PlayListManager& list, bool finished, double position);
    // A new cycle, or the end of the page's playback: stops record where they are again.
    void forgetFinish() { finished_ = false; }

private:
    bool finished_ = false;
};

}  // namespace tavo
