#include "app/player/AdRun.h"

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
    ishaveAd_ = false;
    return true;
}

}  // namespace tavo
