#pragma once
// The position-timed exposure reports of the ad that plays: each of its exposures (the
// site's own and the advertiser's) names the second at which it is due, and is reported once,
// when the ad's position reaches that second, then taken out of the ad. Main thread only.

namespace tavo {

class AdModule;
class VQAdManager;

class AdExposureReports {
public:
    // Reports through `manager` the exposures of `module` due at `seconds` (a position of
    // 0 or less reports none).
    static void reportDue(AdModule& module, double seconds, VQAdManager& manager);
};

}  // namespace tavo
