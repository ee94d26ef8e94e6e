#pragma once
// One local notification: what it says, what it carries back to the app, and when.

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace platform {

inline constexpr const char* kLocalNotificationDefaultSound = "default";

struct LocalNotification {
    std::string alertBody;
    Dictionary userInfo;  // JSON-representable values only: it is kept in a file
    Date fireDate;
    long long badgeNumber = 0;  // 0 leaves the icon badge as it is
    std::string soundName;      // empty: silent

    Value toValue() const;
    // Nothing for a value that is not a stored notification.
    static std::optional<LocalNotification> fromValue(const Value& value);
};

}  // namespace platform
