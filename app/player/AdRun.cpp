/*
 * Walks a list of ads from the front: the first entry is the playing one, and erasing it brings up
 * the next. Clicks and exposures go through current(), so they do nothing when no ad plays.
 */
#include "app/player/AdRun.h"

#include "app/player/AdExposureReports.h"
#include "app/player/VQAdManager.h"

namespace tavo {

std::shared_ptr<AdModule> AdRun::current() const { return !adlist_.empty() && ishaveAd_ ? adlist_.front() : nullptr; }

double AdRun::duration() const {
    double total = 0;
    for (const auto& module : adlist_) total += platform::doubleValueOfText(module->duration().value_or(""));
    return total;
}

bool AdRun::itemEnded() {
    if (adlist_.size() > 1) {
        adlist_.erase(adlist_.begin());
        return false;
    }
    if (adlist_.empty()) return false;
    // With ads A and B, the first end erases A; the second keeps B and only lowers the flag.
    ishaveAd_ = false;
    return true;
}

void AdRun::click(VQAdManager& manager) const {
    if (auto module = current()) manager.requestTavoClick(*module);
}

void AdRun::reportExposures(double seconds, VQAdManager& manager) const {
    if (auto module = current()) AdExposureReports::reportDue(*module, seconds, manager);
}

}  // namespace tavo
