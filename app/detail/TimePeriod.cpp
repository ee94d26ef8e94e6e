#include "app/detail/TimePeriod.h"

#include <cmath>

#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"

namespace tavo {

std::string TimePeriod::getPeriodDescriptionWith(double createTime, double serverTime) {
    const double difference = std::trunc(serverTime - createTime);
    if (!std::isfinite(difference) || difference >= 259200)
        return platform::formatDate(platform::Date::fromSeconds(createTime), "- MM月dd日");
    const long long d = (long long)difference;
    if (d >= 172800) return "- 前天";
    if (d >= 86400) return "- 昨天";
    if (d >= 3600) return platform::format("- %lld小时前", d / 3600);
    if (d >= 60) return platform::format("- %lld分钟前", d / 60);
    return platform::format("- %lld秒前", d);
}

}  // namespace tavo
