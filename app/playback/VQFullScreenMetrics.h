#pragma once
// What every full-screen view measures by: the landscape width and the playing video's
// duration. Main thread only.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/player/VideoPlayer.h"
#include "app/services/Video.h"
#include "platform/ui/Screen.h"

namespace tavo::fullscreen {

// W: 568 on the tall screen, 480 otherwise.
inline double landscapeWidth() { return platform::Screen::landscapeSize().width; }
inline bool isTallScreen() { return platform::Screen::bounds().height() == 568; }

// The playing video's "duration" in milliseconds, read as an integer (0 when absent): of
// the video the engine plays, which the play information wrote it into.
inline std::int64_t playingDurationMillis() {
    auto video = VideoPlayer::sharedInstance()->playingVideo();
    if (!video || !video->duration()) return 0;
    return std::strtoll(video->duration()->c_str(), nullptr, 10);
}
// S: its whole seconds.
inline std::int64_t playingDurationSeconds() { return playingDurationMillis() / 1000; }

}  // namespace tavo::fullscreen
