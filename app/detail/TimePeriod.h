#pragma once
// The relative time of a comment: seconds, minutes or hours ago, yesterday, the day
// before, or the calendar date from three days on.

#include <string>

namespace tavo {

class TimePeriod {
public:
    // Both times in seconds since 1970; the difference is truncated toward zero, so a
    // creation time after the server's gives a negative count of seconds. A creation
    // time that is no time of the site (not a number, before 1970, past the year 9999,
    // more than a day ahead of the server) gives the empty text; a server time that is
    // none gives the creation date.
    static std::string getPeriodDescriptionWith(double createTime, double serverTime);
};

}  // namespace tavo
