#pragma once
// How the engine hears the ad decision of a play cycle.

#include <memory>
#include <optional>

#include "app/player/AdModule.h"
#include "platform/foundation/Value.h"

namespace tavo {

class VQAdManagerDelegate {
public:
    virtual ~VQAdManagerDelegate() = default;
    // A non-empty list of ads to play first, or nothing: the cycle plays without ads.
    virtual void adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) = 0;
    // The decision failed for another reason than a time-out.
    virtual void adManagerFaild(const platform::Dictionary& failure) = 0;
};

}  // namespace tavo
