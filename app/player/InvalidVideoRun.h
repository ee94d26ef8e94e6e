#pragma once
// The videos skipped one after another because they had no playable file. A player moves
// on to the next video of the play list when the playing one has none; when every video
// answers so (a broken play-information service) and the list names videos skipped before
// (a related list reloaded for each new start video does), that goes round for ever. A run
// remembers what it skipped and stops at the first video it comes round to again, or at
// the end of the list; the player then shows its load-failure overlay, whose retry starts
// over (the end screen's replay would report a video played that never was). The run ends
// when a video plays and when playback is left. Main thread only.

#include <set>
#include <string>

namespace tavo {

class PlayListManager;

class InvalidVideoRun {
public:
    // Notes the playing video of `list` as skipped. True when the video after it may be
    // tried; false when there is none or it was skipped already in this run.
    bool skip(const PlayListManager& list);
    void clear() { skipped_.clear(); }
    bool empty() const { return skipped_.empty(); }

private:
    std::set<std::string> skipped_;  // video ids; a video without one counts as ""
};

}  // namespace tavo
