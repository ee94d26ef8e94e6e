/*
 * Formats dates with fixed patterns and places a date relative to the current year or day, reading
 * the clock anew at each comparison.
 */
#include "app/services/DateFormat.h"

#include <cmath>

#include "platform/foundation/Text.h"

namespace tavo {
using platform::Date;
using platform::formatDate;

std::string DateFormat::stringForDateline(Date date) { return formatDate(date, "yyyy-MM-dd"); }
std::string DateFormat::stringForTimeline(Date date) { return formatDate(date, "MM-dd HH:mm"); }
std::string DateFormat::stringForTimeline2(Date date) { return formatDate(date, "HH:mm"); }
std::string DateFormat::stringForYyyymmddhhmmss(Date date) { return formatDate(date, "yyyyMMddHHmmss"); }

std::string DateFormat::stringForIntervalSince1970(Date date) {
    return platform::format("%.16g", date.timeIntervalSince1970);
}

bool DateFormat::compareWithThisYear(Date date) { return formatDate(date, "yyyy") == formatDate(Date::now(), "yyyy"); }

int DateFormat::compareWithToday(Date date) {
    const auto seconds =
        static_cast<std::int64_t>(std::trunc(date.timeIntervalSince(platform::startOfDay(Date::now()))));
    // Division drops the fraction toward zero, so moments before today need one less: yesterday at
    // 23:00 is -3600 seconds, giving 0 - 1 = -1, while tomorrow at 01:00 is 90000, giving 1 - 0 =
    // 1.
    return static_cast<int>(seconds / 86400) - (seconds < 1 ? 1 : 0);
}

}  // namespace tavo
