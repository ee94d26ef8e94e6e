#pragma once
// The videos skipped one after another because they had no playable file. A player moves
// on to the next video of the play list when the playing one has none; when every video
// answers so (a broken play-information service) and the list names videos skipped before
// (a related list reloaded for each new start video does), that goes round for ever. A run
// remembers what it skipped and stops at the first video it comes round to again, or at
// the end of the list; the player then shows its load-failure overlay, whose retry starts
// over (the end screen's replay would report a video played that never was). A view told
// that failure again before another cycle (the page come back from full screen) stops
// there too, even if the list has grown since. The run ends when a video plays and when
// playback is left. Main thread only.

#include <set>
#include <string>

namespace tavo {

class PlayListManager;

class InvalidVideoRun {
public:
    // Notes the playing video of `list` as skipped. True when the video after it may be
    // tried; false when there is none or it was skipped already in this run, and from then
    // on until `cycleStarted`.
    bool skip(const PlayListManager& list);
    // A cycle tries a video again (the overlay's retry): the run may move on once more.
    void cycleStarted() { stopped_ = false; }
    void clear() {
        skipped_.clear();
        stopped_ = false;
    }
    bool empty() const { return skipped_.empty(); }

private:
    std::set<std::string> skipped_;  // video ids; a video without one counts as ""
    bool stopped_ = false;           // the last skip found nothing to move on to
};

}  // namespace tavo
