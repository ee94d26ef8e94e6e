/*
 * Asks the camera's two questions and hands the user's answer to the caller's function. A shared
 * flag keeps the interruption question from stacking up; the reshoot question does not use it.
 */
#include "app/recording/camera/CameraAlerts.h"

#include "app/kit/ShellKeys.h"
#include "app/recording/camera/CameraTexts.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/AlertView.h"

namespace tavo {

namespace {

// The flag is lowered before the action runs, so an action that leads to another interruption can
// show a new alert.
std::function<void()> lowering(const std::shared_ptr<bool>& showing, std::function<void()> action) {
    return [showing, action = std::move(action)] {
        *showing = false;
        action();
    };
}

}  // namespace

void CameraAlerts::showInterruption(std::function<void()> reshoot, std::function<void()> keep) {
    TAVO_ASSERT_MAIN_THREAD();
    if (*showing_) return;
    *showing_ = true;
    auto alert = platform::make<platform::AlertView>("", camera::kInterrupted);
    alert->setCancelButtonTitle(camera::kReshoot, lowering(showing_, std::move(reshoot)));
    // An empty function tests false, and the alert then has the reshoot button alone.
    if (keep) alert->addButtonWithTitle(camera::kEditAndUpload, lowering(showing_, std::move(keep)));
    alert->show();
}

void CameraAlerts::askReshoot(std::function<void()> confirm) {
    TAVO_ASSERT_MAIN_THREAD();
    auto alert = platform::make<platform::AlertView>("", camera::kReshootQuestion);
    alert->setCancelButtonTitle(shell::kConfirmTitle, std::move(confirm));
    // Without an action of its own, this button leaves the clip as it is.
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

}  // namespace tavo
