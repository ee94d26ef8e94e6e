#pragma once
// What the camera hears from the rest of the app: the app coming back to the front or going
// to the background, and the camera's session stopping on its own. Each is passed on to its
// handler until this is dropped; the return to the front can be let go of earlier, as a
// closing screen does.

#include <functional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class CameraAppEvents {
public:
    struct Handlers {
        std::function<void()> becomeActive;
        std::function<void()> resignActive;
        std::function<void(const platform::Notification&)> cameraFailed;
    };

    CameraAppEvents(const void* observer, Handlers handlers);

    void stopBecomeActive() { becomeActive_.cancel(); }

private:
    platform::Subscription becomeActive_;
    platform::Subscription resignActive_;
    platform::Subscription cameraFailure_;
};

}  // namespace tavo
