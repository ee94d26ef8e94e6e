#pragma once
// The corner both players show while a pre-roll plays: the seconds left of the ads as two
// digits, and whether the playing ad has a details page to open.

#include <string>

namespace tavo {

class AdModule;
class VideoPlayer;

class AdCountdown {
public:
    // The whole seconds as two digits ("07", "15"), never below "00".
    static std::string text(double seconds);
    // The seconds left of all ads once `played` seconds of the playing `ad` have passed.
    static double secondsLeft(const VideoPlayer& player, const AdModule* ad, double played);
    // Whether `ad` has an address for its details button.
    static bool hasDetails(const AdModule* ad);
};

}  // namespace tavo
