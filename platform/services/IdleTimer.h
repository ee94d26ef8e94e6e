#pragma once
// Keeping the screen awake (the player holds it while a video plays). For now a flag with
// one change hook; the window backend turns it into the screen saver's inhibition.
// Main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/Object.h"

namespace platform {

class IdleTimer final : public Object {
    TAVO_OBJECT(IdleTimer, Object)
public:
    static std::shared_ptr<IdleTimer> sharedInstance();

    bool isDisabled() const { return disabled_; }
    void setDisabled(bool disabled);
    // Called with the new value whenever it changes.
    void setChangeHook(std::function<void(bool disabled)> hook) { hook_ = std::move(hook); }

private:
    bool disabled_ = false;           // main thread
    std::function<void(bool)> hook_;  // the backend's; main thread
};

}  // namespace platform
