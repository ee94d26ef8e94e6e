#pragma once
// Where a video picks up again. The screen that opened the start video may hand its last
// position (`play_time`): it applies once, and only while that video's own item plays (another
// video of its list starts from 0). A reload after a stall or a change of quality keeps its
// position in storage with the id of its video, so a reload that finds itself at 0 goes
// back there, and never to another video's position. Main thread only.

#include <memory>

namespace tavo {

class CyclePlayer;
class PlayListManager;
class Video;

class ResumePosition {
public:
    // Seeks `player` to the start video of `list`'s position, and forgets it, when `playing`
    // is that video and its main item (the last of the queue) is current.
    static void applyStart(const PlayListManager& list, const std::shared_ptr<Video>& playing, CyclePlayer& player);
    // The position a reload of `playing` starts from: `position` when it is not 0 (which is
    // then saved with the video's id), else the one saved for the same video, else 0.
    static double forReload(double position, const std::shared_ptr<Video>& playing);
    // The video plays again: a saved position is of no more use.
    static void forget();
};

}  // namespace tavo
