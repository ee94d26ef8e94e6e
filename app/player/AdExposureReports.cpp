/*
 * Turns a playing position into the exposure reports due in that second. Both lists of the ad are
 * matched against the whole second; matches are sent and then erased from the module's own lists,
 * so a later tick within the same second finds them gone.
 */
#include "app/player/AdExposureReports.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "app/player/AdModule.h"
#include "app/player/VQAdManager.h"

namespace tavo {

namespace {

// Reports, once each, the exposures of `list` due at second `second`, and takes them out.
template <typename Report>
void reportDueIn(std::optional<Exposure::List>& list, std::int64_t second, Report report) {
    if (!list) return;
    Exposure::List due;
    // Equality, not at-or-before: an entry for second 5 is taken from 5.0 up to 6, and stays
    // listed if playback jumps past it.
    for (const auto& exposure : *list)
        if (platform::integerValueOfText(exposure->pos().value_or("")) == second) due.push_back(exposure);
    for (const auto& exposure : due) report(exposure->url().value_or(""));
    std::erase_if(*list,
                  [&](const auto& exposure) { return std::find(due.begin(), due.end(), exposure) != due.end(); });
}

}  // namespace

void AdExposureReports::reportDue(AdModule& module, double seconds, VQAdManager& manager) {
    if (!(seconds > 0)) return;
    // 5.9 becomes 5; 0.4 passes the check above and becomes 0.
    const auto second = static_cast<std::int64_t>(std::trunc(seconds));
    reportDueIn(module.acs_viewurl(), second,
                [&](const std::string& url) { manager.requestTavoExposure(module, url); });
    reportDueIn(module.viewurl(), second, [&](const std::string& url) { manager.requestUserExposure(seconds, url); });
}

}  // namespace tavo
