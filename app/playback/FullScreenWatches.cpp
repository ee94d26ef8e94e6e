/*
 * Ties three notifications to the full-screen player: the return to the foreground goes to the
 * caller's function, while volume changes and logins go straight to the bars. The subscriptions
 * are kept in watches_, so start and stop work by filling and emptying that list.
 */
#include "app/playback/FullScreenWatches.h"

#include "app/playback/FullScreenBars.h"
#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenVolume.h"
#include "app/player/PlaybackKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/ui/Application.h"

namespace tavo {

void FullScreenWatches::start(const void* observer, std::function<void()> becameActive) {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Dropping the old subscriptions first keeps a restart from handling each notification twice.
    watches_.clear();
    // The subscriptions live in this part, so none of these calls outlives the bars.
    watches_.push_back(center.addObserver(observer, platform::kApplicationDidBecomeActiveNotification, nullptr,
                                          [becameActive](const platform::Notification&) { becameActive(); }));
    watches_.push_back(center.addObserver(
        observer, platform::kSystemVolumeDidChangeNotification, nullptr, [this](const platform::Notification& note) {
            // The new volume travels in the notification itself, so the slider is set without
            // asking the system.
            const auto& value = note.userInfo.get(platform::kAudioVolumeNotificationParameter);
            bars_.volume()->setSliderValue(float(value.doubleValue()));
        }));
    watches_.push_back(
        center.addObserver(observer, playback::kLoginSuccessNotification, nullptr,
                           [this](const platform::Notification&) { bars_.bottom()->addCollection(nullptr); }));
}

}  // namespace tavo
