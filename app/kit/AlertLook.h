#pragma once
// The program's look of every alert dialog, and the rule that every open dialog closes
// itself, without running a button's block, when a web jump to the camera begins
// ("kRUzudadaJumpNotification"). install() applies both once (the single instance holds
// the subscription); the application delegate calls it before its first dialog. Main
// thread.

#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/AlertAppearance.h"

namespace tavo {

class AlertLook : public platform::Object {
    TAVO_OBJECT(AlertLook, platform::Object)
public:
    static constexpr const char* kRUzudadaJumpNotification = "kRUzudadaJumpNotification";

    static std::shared_ptr<AlertLook> install();
    AlertLook();
    // The look: grey bold texts on the "custom-dialog-background" card and
    // "custom-button-normal" / "custom-button-pressed" buttons.
    static platform::AlertAppearance systemAlertAppearance();
    static void applySystemAlertAppearance();
    // Closes every dialog on screen or waiting, as a jump does.
    static void receivedRUzudadaJumpNotification();

private:
    platform::Subscription jump_;  // main thread
};

}  // namespace tavo
