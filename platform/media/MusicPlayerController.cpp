/*
 * Passes the volume through to the shared audio output's gain and posts a notification when it
 * changes; no copy is kept here, so the two cannot drift apart.
 */
#include "platform/media/MusicPlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/media/AudioOutput.h"

namespace platform {

std::shared_ptr<MusicPlayerController> MusicPlayerController::applicationMusicPlayer() {
    return sharedInstance<MusicPlayerController>();
}

float MusicPlayerController::volume() const { return AudioOutput::shared().gain(); }

void MusicPlayerController::setVolume(float volume) {
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping: at a gain of 1, a request for 1.5 becomes 1 and posts nothing.
    if (volume == AudioOutput::shared().gain()) return;
    AudioOutput::shared().setGain(volume);
    Dictionary userInfo;
    userInfo.set(kAudioVolumeNotificationParameter, static_cast<double>(volume));
    NotificationCenter::defaultCenter().post(kSystemVolumeDidChangeNotification, nullptr, std::move(userInfo));
}

}  // namespace platform
