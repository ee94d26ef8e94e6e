#pragma once
// The download button both players offer: the playing video joins the offline queue. A
// video already downloaded or not offered for download says so; on cellular data the user
// is asked first, and playback is held while the question shows.

#include <functional>

namespace tavo {

class PlayingVideoDownload {
public:
    // `holdPlayback` runs before the cellular question, `releasePlayback` after either answer
    // (before the item is queued).
    static void start(std::function<void()> holdPlayback, std::function<void()> releasePlayback);
    // Queues the playing video; `wwan` marks it as waiting for the user's yes to cellular data.
    static void queue(bool wwan);
};

}  // namespace tavo
