#include "app/detail/TimePeriod.h"

#include <cmath>

#include "app/detail/DetailTexts.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"

namespace tavo {

namespace {

// The last second of the year 9999: no comment of the site is written later, and every
// difference of two such times fits the whole seconds counted below.
constexpr double kLatestTime = 253402300799.0;

// A time of the site's clock: from 1970 up to the year 9999. A peer's NaN, infinity,
// negative or absurdly large number is none.
bool isSiteTime(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= kLatestTime; }

// How far a comment may seem to come from the future: the clocks of the site's servers
// disagree by seconds, not by days.
constexpr long long kLargestSkew = 86400;

}  // namespace

std::string TimePeriod::getPeriodDescriptionWith(double createTime, double serverTime) {
    // Without a creation time (or with one days ahead of the server) there is nothing to
    // tell; without the server's clock the date is all that can be told.
    if (!isSiteTime(createTime)) return std::string();
    if (!isSiteTime(serverTime))
        return platform::formatDate(platform::Date::fromSeconds(createTime), detail::kAgeDateFormat);
    const long long d = static_cast<long long>(std::trunc(serverTime - createTime));
    if (d < -kLargestSkew) return std::string();
    if (d >= 259200) return platform::formatDate(platform::Date::fromSeconds(createTime), detail::kAgeDateFormat);
    if (d >= 172800) return detail::kAgeDayBeforeYesterday;
    if (d >= 86400) return detail::kAgeYesterday;
    if (d >= 3600) return platform::format(detail::kAgeHoursFormat, d / 3600);
    if (d >= 60) return platform::format(detail::kAgeMinutesFormat, d / 60);
    return platform::format(detail::kAgeSecondsFormat, d);
}

}  // namespace tavo
