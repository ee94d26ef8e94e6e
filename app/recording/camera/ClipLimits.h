#pragma once
// How long a clip may run and what its count shows: a clip shorter than `minSeconds` cannot
// be finished, a short clip finishes by itself when its whole seconds reach `maxSeconds`, and
// a long clip shows its minutes and seconds. A clip the disk fills under stops at the turn of
// a whole second: finished when it is long enough, thrown away otherwise.

#include <string>

namespace tavo {

class ClipLimits {
public:
    enum class FullDiskStop { Finish, Cancel };

    ClipLimits(float minSeconds, float maxSeconds) : minSeconds_(minSeconds), maxSeconds_(maxSeconds) {}

    bool longEnough(double seconds) const { return seconds >= minSeconds_; }
    bool reachedMax(double seconds) const;
    // The short clip's progress bar, 1 at `maxSeconds`.
    float progress(double seconds) const { return static_cast<float>(seconds / maxSeconds_); }
    FullDiskStop fullDiskStop(double seconds) const;

    // "mm:ss" of the whole seconds.
    static std::string clockText(double seconds);
    static bool turnedWholeSecond(double before, double now);

private:
    float minSeconds_;
    float maxSeconds_;
};

}  // namespace tavo
