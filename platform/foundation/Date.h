#pragma once
// Points in time as seconds since 1970 (a real), and their texts in the local calendar.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Date {
    double timeIntervalSince1970 = 0;

    static Date now();  // wall time of the current Clock
    static Date fromSeconds(double seconds) { return Date{seconds}; }
    double timeIntervalSince(Date other) const { return timeIntervalSince1970 - other.timeIntervalSince1970; }
    Date addingSeconds(double seconds) const { return Date{timeIntervalSince1970 + seconds}; }
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

// Calendar parts of a date in the local time zone (or UTC).
struct CalendarParts {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 5;  // 1 Sunday ... 7 Saturday
};
CalendarParts calendarParts(Date date, bool utc = false);
Date dateFromParts(const CalendarParts& parts, bool utc = false);
// Start of the calendar day that holds `date` (local time).
Date startOfDay(Date date);
// Whole local calendar days from a to b (negative when b is earlier).
int calendarDaysBetween(Date a, Date b);

// Formats with the date-pattern letters the app uses: yyyy yy MM M dd d HH H hh h mm m
// ss s a SSS; text in single quotes is copied, other characters stand as they are.
std::string formatDate(Date date, std::string_view pattern, bool utc = false);
// Parses a text written with the same pattern; nothing when it does not match.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern, bool utc = false);

}  // namespace platform
