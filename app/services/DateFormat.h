#pragma once
// Texts of a date in the device's time zone, and its place relative to today.

#include <string>

#include "platform/foundation/Date.h"

namespace tavo {

class DateFormat {
public:
    static std::string stringForYyyymmddhhmmss(platform::Date date);  // "yyyyMMddHHmmss"
    // Kept for callers to come; nothing in the app calls these yet.
    static std::string stringForDateline(platform::Date date);           // "yyyy-MM-dd"
    static std::string stringForTimeline(platform::Date date);           // "MM-dd HH:mm"
    static std::string stringForTimeline2(platform::Date date);          // "HH:mm"
    static std::string stringForIntervalSince1970(platform::Date date);  // "1800000000.5"
    static bool compareWithThisYear(platform::Date date);
    // Whole days from the start of today: 0 for any moment of today after midnight,
    // -1 for midnight itself and for yesterday, 1 for tomorrow.
    static int compareWithToday(platform::Date date);
    // Kept for callers to come; nothing in the app calls it yet.
    static bool compareWithToday2(platform::Date date) { return compareWithToday(date) == 0; }
};

}  // namespace tavo
