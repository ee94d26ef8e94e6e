#include "platform/foundation/Date.h"

#include <cmath>
#include <ctime>

#include "platform/foundation/Clock.h"

namespace platform {

Date Date::now() { return Date{Clock::current().wallTime()}; }

CalendarParts calendarParts(Date date, bool utc) {
    std::time_t t = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970));
    std::tm tm{};
    if (utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    return CalendarParts{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                         tm.tm_wday + 1};
}

Date dateFromParts(const CalendarParts& p, bool utc) {
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_isdst = -1;
    return Date{static_cast<double>(utc ? timegm(&tm) : mktime(&tm))};
}

Date startOfDay(Date date) {
    CalendarParts p = calendarParts(date);
    p.hour = p.minute = p.second = 0;
    return dateFromParts(p);
}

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

void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    out += digits;
}

}  // namespace

std::string formatDate(Date date, std::string_view pattern, bool utc) {
    // Whole milliseconds first: x.123 is stored as x.12299..., whose fraction alone would
    // print 122; scaled by 1000 it rounds back to ...123 as the platform's formatter shows.
    double totalMillis = std::floor(date.timeIntervalSince1970 * 1000);
    double seconds = std::floor(totalMillis / 1000);
    int millis = static_cast<int>(totalMillis - seconds * 1000);
    CalendarParts p = calendarParts(Date{seconds}, utc);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            std::size_t close = pattern.find('\'', i + 1);
            if (close == std::string_view::npos) close = pattern.size();
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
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
            case 'h': appendNumber(out, p.hour % 12 == 0 ? 12 : p.hour % 12, w); break;
            case 'm': appendNumber(out, p.minute, w); break;
            case 's': appendNumber(out, p.second, w); break;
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
    bool pm = false, hasAmPm = false;
    std::size_t t = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto readNumber = [&](int maxDigits, int& into) {
            int digits = 0, value = 0;
            while (t < text.size() && digits < maxDigits && text[t] >= '0' && text[t] <= '9') {
                value = value * 10 + (text[t++] - '0');
                ++digits;
            }
            into = value;
            return digits > 0;
        };
        bool ok = true;
        int ignored = 0;
        switch (c) {
            case 'y': ok = readNumber(run == 2 ? 2 : 4, p.year); if (run == 2) p.year += 2000; break;
            case 'M': ok = readNumber(2, p.month); break;
            case 'd': ok = readNumber(2, p.day); break;
            case 'H': case 'h': ok = readNumber(2, p.hour); break;
            case 'm': ok = readNumber(2, p.minute); break;
            case 's': ok = readNumber(2, p.second); break;
            case 'S': ok = readNumber(3, ignored); break;
            case 'a':
                hasAmPm = true;
                if (text.substr(t, 2) == "PM") pm = true;
                else if (text.substr(t, 2) != "AM") ok = false;
                t += 2;
                break;
            default:
                for (std::size_t k = 0; k < run; ++k, ++t)
                    if (t >= text.size() || text[t] != c) ok = false;
        }
        if (!ok) return std::nullopt;
        i += run;
    }
    if (t != text.size()) return std::nullopt;
    if (hasAmPm && pm && p.hour < 12) p.hour += 12;
    if (hasAmPm && !pm && p.hour == 12) p.hour = 0;
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 || p.minute > 59 || p.second > 60)
        return std::nullopt;
    return dateFromParts(p, utc);
}

}  // namespace platform
