#pragma once
// What the app was launched with: an incoming URL, a push payload, or a local
// notification (the user opened one while the app was not running).
//
// The command line carries them as the phone's system would hand them over:
//   --open-url URL    --push JSON    --local JSON      (or --flag=value)
// where --push takes a payload dictionary and --local a user-info dictionary. Other
// arguments are left to their own readers. A local notification that fell due while the
// app was not running joins through collectLocalNotification().

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/services/LocalMessageChannel.h"
#include "platform/services/LocalNotification.h"

namespace platform {

class LocalNotifications;

// Keys of the launch-options dictionary handed to the application delegate.
inline constexpr const char* kLaunchOptionsURLKey = "LaunchOptionsURLKey";
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "LaunchOptionsRemoteNotificationKey";
inline constexpr const char* kLaunchOptionsLocalNotificationKey = "LaunchOptionsLocalNotificationKey";

struct LaunchOptions {
    std::optional<std::string> url;
    std::optional<Dictionary> remoteNotification;
    std::optional<LocalNotification> localNotification;

    // An error (domain "LaunchOptions") when one of the three flags lacks its value or its
    // JSON is not a dictionary.
    static Result<LaunchOptions> parse(const std::vector<std::string>& arguments);

    // Takes the notification that fell due while the app was not running, unless the
    // command line already named one.
    void collectLocalNotification(LocalNotifications& notifications);

    // A second `tavo` process passes what it was launched with to the instance that runs
    // (a "url", "push" and "local" message for each part present). Delivered when a
    // running instance took every part (for empty options: when one runs at all).
    LocalMessageChannel::SendResult handToRunningInstance(
        const std::filesystem::path& socketPath = LocalMessageChannel::defaultSocketPath()) const;

    // The dictionary form: URL text, payload dictionary, notification as stored.
    Dictionary toDictionary() const;
    bool empty() const { return !url && !remoteNotification && !localNotification; }
};

}  // namespace platform
