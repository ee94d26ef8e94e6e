#pragma once
// The application's volume, 0 to 1, applied to every player as a gain. A change posts the
// system's volume-change notification with the new value, as the phone's system volume
// did, so a volume slider follows changes made elsewhere. The volume belongs to the
// process (like the device's), so a fresh world keeps it.

#include <memory>

#include "platform/foundation/Object.h"

namespace platform {

constexpr const char* kSystemVolumeDidChangeNotification = "AVSystemController_SystemVolumeDidChangeNotification";
constexpr const char* kAudioVolumeNotificationParameter = "AVSystemController_AudioVolumeNotificationParameter";

class MusicPlayerController final : public Object {
    TAVO_OBJECT(MusicPlayerController, Object)
public:
    static std::shared_ptr<MusicPlayerController> applicationMusicPlayer();

    float volume() const;
    // Main thread. Values outside 0..1 are clamped; not a number changes nothing.
    void setVolume(float volume);
};

}  // namespace platform
