/*
 * Works out the ad corner's digits from the total ad time and the playing ad.
 */
#include "app/playback/AdCountdown.h"

#include <algorithm>
#include <cstdio>

#include "app/player/AdModule.h"
#include "app/player/VideoPlayer.h"

namespace tavo {

std::string AdCountdown::text(double seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", std::max(0, int(seconds)));
    return text;
}

double AdCountdown::secondsLeft(const VideoPlayer& player, const AdModule* ad, double played) {
    const double adDuration = ad && ad->duration() ? double(platform::integerValueOfText(*ad->duration())) : 0;
    // Played time counts only up to the ad's own length: 30 seconds in all, a 15-second ad and 20
    // played leave 15.
    return player.getCurrentAdDuration() - std::min(adDuration, played);
}

bool AdCountdown::hasDetails(const AdModule* ad) { return ad && ad->clickurl() && !ad->clickurl()->empty(); }

}  // namespace tavo
