#pragma once
// Where the opening of a play cycle leads before anything is asked: a local file (an
// offline download or a local recording) plays at once; otherwise a cycle without a network
// fails, one the user must first allow over a cellular connection asks, and any other asks
// for its play information. The engine acts on the step. Main thread only.

#include <memory>

namespace tavo {

class PlayListManager;
class Video;

class CycleOpening {
public:
    enum class Step { kPlayLocal, kFailNoNetwork, kAskCellular, kRequest };
    struct Situation {
        bool localFile;
        bool networkAvailable;
        bool cellularPromptDue;
    };
    static Step firstStep(const Situation& situation);
    // The step of the play list's cycle now, for a player of the ad manager's type `adType`.
    static Step firstStep(const PlayListManager& list, int adType);
    // A downloaded video's view counts as it starts: no play-information request counts it.
    static void countLocalView(const PlayListManager& list, const std::shared_ptr<Video>& video);
};

}  // namespace tavo
