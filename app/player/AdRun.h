#pragma once
// The pre-roll ads of a play cycle: the ads not finished yet, the playing one first, and
// whether an ad plays (from the start of a cycle with ads until its last ad ends). Main
// thread only.

#include <memory>
#include <utility>

#include "app/player/AdModule.h"

namespace tavo {

class VQAdManager;

class AdRun {
public:
    const AdModule::List& adlist() const { return adlist_; }
    bool ishaveAd() const { return ishaveAd_; }
    void setAdlist(AdModule::List ads) { adlist_ = std::move(ads); }
    void setIshaveAd(bool playing) { ishaveAd_ = playing; }
    // The playing ad; none when no ad plays.
    std::shared_ptr<AdModule> current() const;
    // The durations of the ads left, in seconds.
    double duration() const;
    // An ad item ended: the next ad plays, or, after the last one, no ad plays any more and
    // its module stays. True when that was the last.
    bool itemEnded();
    // Through `manager`: the click on the playing ad, and its exposures due at `seconds`.
    void click(VQAdManager& manager) const;
    void reportExposures(double seconds, VQAdManager& manager) const;

private:
    bool ishaveAd_ = false;
    AdModule::List adlist_;
};

}  // namespace tavo
