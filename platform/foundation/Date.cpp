/*
 * Converts between seconds since 1970 and calendar fields through the C library, and writes or
 * reads those fields as text by a pattern. formatDate and parseDate walk the pattern alike, one
 * run of equal letters at a time, so a letter changed in one needs the same change in the other.
 * Both reach the calendar through calendarParts and dateFromParts. Those parts hold whole seconds,
 * so the text functions carry the milliseconds beside them.
 */
#include "platform/foundation/Date.h"

#include <cmath>
#include <ctime>

#include "platform/foundation/Clock.h"

namespace platform {

Date Date::now() { return Date{Clock::current().wallTime()}; }

CalendarParts calendarParts(Date date, bool utc) {
    // Floor, not a plain cast, keeps times before 1970 in their own second: -0.5 becomes -1, where
    // a cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970));
    std::tm tm{};
    if (utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    // The C fields count years from 1900, months from 0 and weekdays from Sunday as 0.
    return CalendarParts{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,    tm.tm_hour,
                         tm.tm_min,         tm.tm_sec,     tm.tm_wday + 1};
}

// The weekday is ignored, and parts out of range are not refused but carried over: February 31st
// becomes a day in March.
Date dateFromParts(const CalendarParts& p, bool utc) {
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    // A negative value makes mktime work out whether daylight saving holds on that date; 0 would
    // claim standard time and shift summer dates by the hour.
    tm.tm_isdst = -1;
    return Date{static_cast<double>(utc ? timegm(&tm) : mktime(&tm))};
}

// Goes through the calendar instead of subtracting the hours passed, because a day with a clock
// change is not 24 hours long.
Date startOfDay(Date date) {
    CalendarParts p = calendarParts(date);
    p.hour = p.minute = p.second = 0;
    return dateFromParts(p);
}

// Counts midnights crossed, not spans of 24 hours: from 23:59 to 00:01 the next day is 1. The
// local year, month and day are read first and then placed in UTC, where each day has 86400
// seconds.
int calendarDaysBetween(Date a, Date b) {
    // Noon of each day in UTC terms avoids daylight-saving hours shifting the count.
    auto dayNumber = [](Date d) {
        CalendarParts p = calendarParts(d);
        CalendarParts noon{p.year, p.month, p.day, 12, 0, 0};
        return std::floor(dateFromParts(noon, true).timeIntervalSince1970 / 86400.0);
    };
    return static_cast<int>(dayNumber(b) - dayNumber(a));
}

namespace {

// The width is a minimum: 7 at width 2 gives "07", while 2014 at width 1 stays "2014".
void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    out += digits;
}

}  // namespace

namespace {

// Whole milliseconds since 1970 at or before the date: the same division parseDate uses,
// so a parsed x.123 is written back as 123, not as 122 from x.12299...
double wholeMillis(double seconds) {
    // The product can round to just below a whole number: 1.005 * 1000 gives 1004.999..., floored
    // to 1004. Since 1005 / 1000 is not above the given seconds, the next line returns 1005.
    double millis = std::floor(seconds * 1000);
    if ((millis + 1) / 1000 <= seconds) return millis + 1;
    if (millis / 1000 > seconds) return millis - 1;
    return millis;
}

// The text between a quote at `at` and the next one (or the pattern's end), and where the
// pattern goes on after it.
std::string_view quotedText(std::string_view pattern, std::size_t at, std::size_t& next) {
    // Without a closing quote the text runs to the pattern's end and `next` lands one past it,
    // which ends the callers' loops. Callers pass their index as both `at` and `next`; `at` is a
    // copy, so setting `next` first does no harm.
    std::size_t close = pattern.find('\'', at + 1);
    if (close == std::string_view::npos) close = pattern.size();
    next = close + 1;
    return pattern.substr(at + 1, close - at - 1);
}

}  // namespace

std::string formatDate(Date date, std::string_view pattern, bool utc) {
    double totalMillis = wholeMillis(date.timeIntervalSince1970);
    // Floor keeps the milliseconds from 0 to 999 before 1970 too: -500 ms splits into second -1
    // and 500 ms.
    double seconds = std::floor(totalMillis / 1000);
    int millis = static_cast<int>(totalMillis - seconds * 1000);
    CalendarParts p = calendarParts(Date{seconds}, utc);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            out.append(quotedText(pattern, i, i));
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        int w = static_cast<int>(run);
        switch (c) {
            case 'y': appendNumber(out, run == 2 ? p.year % 100 : p.year, run == 2 ? 2 : w); break;
            case 'M': appendNumber(out, p.month, w); break;
            case 'd': appendNumber(out, p.day, w); break;
            case 'H': appendNumber(out, p.hour, w); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': appendNumber(out, p.hour % 12 == 0 ? 12 : p.hour % 12, w); break;
            case 'm': appendNumber(out, p.minute, w); break;
            case 's': appendNumber(out, p.second, w); break;
            // Three digits whatever the run's length.
            case 'S': appendNumber(out, millis, 3); break;
            case 'a': out += p.hour < 12 ? "AM" : "PM"; break;
            default: out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, bool utc) {
    CalendarParts p{};
    int millis = 0;
    bool pm = false, hasAmPm = false, twelveHour = false;
    std::size_t t = 0;
    // Takes up to maxDigits digits and stops early at anything else, so "M" and "MM" both read "3"
    // and "03". The limit is what splits unseparated text such as "20140305" under yyyyMMdd.
    auto readNumber = [&](int maxDigits, int& into) {
        int digits = 0, value = 0;
        while (t < text.size() && digits < maxDigits && text[t] >= '0' && text[t] <= '9') {
            value = value * 10 + (text[t++] - '0');
            ++digits;
        }
        into = value;
        return digits > 0;
    };
    auto readText = [&](std::string_view expected) {
        if (text.substr(t, expected.size()) != expected) return false;
        t += expected.size();
        return true;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            if (!readText(quotedText(pattern, i, i))) return std::nullopt;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        bool ok = true;
        switch (c) {
            case 'y':
                ok = readNumber(run == 2 ? 2 : 4, p.year);
                // Two-digit years are taken as 2000 to 2099.
                if (run == 2) p.year += 2000;
                break;
            case 'M': ok = readNumber(2, p.month); break;
            case 'd': ok = readNumber(2, p.day); break;
            case 'H': ok = readNumber(2, p.hour); break;
            case 'h':
                ok = readNumber(2, p.hour);
                twelveHour = true;
                break;
            case 'm': ok = readNumber(2, p.minute); break;
            case 's': ok = readNumber(2, p.second); break;
            case 'S': ok = readNumber(3, millis); break;
            case 'a':
                hasAmPm = true;
                pm = text.substr(t, 2) == "PM";
                ok = readText(pm ? "PM" : "AM");
                break;
            default: ok = readText(std::string(run, c));
        }
        if (!ok) return std::nullopt;
        i += run;
    }
    // The text must be used up entirely: trailing characters are a mismatch.
    if (t != text.size()) return std::nullopt;
    // Checked before the AM/PM shift, which turns hours into 0 to 23. The shift waits until after
    // the loop because the pattern may put `a` before the hour: 12 AM becomes 0, 3 PM becomes 15
    // and 12 PM stays 12.
    if (twelveHour && (p.hour < 1 || p.hour > 12)) return std::nullopt;
    if (hasAmPm && pm && p.hour < 12) p.hour += 12;
    if (hasAmPm && !pm && p.hour == 12) p.hour = 0;
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 || p.minute > 59 || p.second > 59)
        return std::nullopt;
    Date whole = dateFromParts(p, utc);
    // A day past its month's end (February 31st) or a local time that does not exist
    // would come back as another date: refused.
    CalendarParts back = calendarParts(whole, utc);
    if (back.year != p.year || back.month != p.month || back.day != p.day || back.hour != p.hour ||
        back.minute != p.minute || back.second != p.second)
        return std::nullopt;
    // Adds in milliseconds and divides once, the same division wholeMillis tests against, so the
    // value formats back to the same digits.
    return Date{(whole.timeIntervalSince1970 * 1000 + millis) / 1000};
}

}  // namespace platform
