/*
 * Converts a notification to a dictionary value and back, so that it can be stored and read again.
 * The two methods must agree on the key names.
 */
#include "platform/services/LocalNotification.h"

namespace platform {

Value LocalNotification::toValue() const {
    return Value(Dictionary{{"alertBody", alertBody},
                            {"userInfo", userInfo},
                            {"fireDate", fireDate.timeIntervalSince1970},
                            {"badgeNumber", badgeNumber},
                            {"soundName", soundName}});
}

// A numeric fireDate, in seconds since 1970, is what marks a stored notification; the other fields
// are read without a check of their type.
std::optional<LocalNotification> LocalNotification::fromValue(const Value& value) {
    if (!value.isDictionary() || !value["fireDate"].isNumber()) return std::nullopt;
    LocalNotification notification;
    notification.alertBody = value["alertBody"].stringValue();
    notification.userInfo = value["userInfo"].dictionary();
    notification.fireDate = Date::fromSeconds(value["fireDate"].doubleValue());
    notification.badgeNumber = value["badgeNumber"].integerValue();
    notification.soundName = value["soundName"].stringValue();
    return notification;
}

}  // namespace platform
