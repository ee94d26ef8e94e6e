#pragma once
// Keys, notification names and analytics events of the application shell, byte for byte as
// the other subsystems and the stored settings of earlier installs know them.

namespace tavo::shell {

// Settings-store keys.
inline constexpr const char* kLaunchUrlKey = "comSafariSource";
inline constexpr const char* kRemoteNotificationKey = "remoteNotification";
inline constexpr const char* kLocalNotificationKey = "localnotification";
inline constexpr const char* kGuideVersionKey = "guide_version";
inline constexpr const char* kStartPicCurrentKey = "startPicCurrentKey";
inline constexpr const char* kStartPicNewKey = "startPicNewKey";
inline constexpr const char* kTopicRedPointGuideKey = "TopicRedPointGuideKey";

// Broadcast notifications.
inline constexpr const char* kAudioRouteChangeNotification = "audioRouteChange";

// The download database.
inline constexpr const char* kDownloadModelName = "Vimbrel";

// Analytics events.
inline constexpr const char* kPushEvent = "push";
inline constexpr const char* kShootButtonEvent = "shootButtonPressed";

}  // namespace tavo::shell
