#pragma once
// The alert dialogs as a user answers them, without drawing them: the newest one on screen,
// and a tap on one of its buttons by title.

#include <memory>
#include <string>

#include "platform/ui/AlertView.h"

namespace tavo::testing {

inline std::shared_ptr<platform::AlertView> newestAlert() {
    auto alerts = platform::AlertView::activeAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

// The title of the button on the left of a two-button dialog: its cancel button's.
inline std::string leftButtonTitle(const platform::AlertView& alert) {
    return alert.numberOfButtons() == 2 ? alert.buttonTitleAtIndex(alert.cancelButtonIndex()) : std::string();
}

// False when no dialog shows or it has no such button.
inline bool answerAlert(const std::string& title) {
    auto shown = newestAlert();
    if (!shown) return false;
    for (int i = 0; i < shown->numberOfButtons(); ++i)
        if (shown->buttonTitleAtIndex(i) == title) {
            shown->dismissWithClickedButtonIndex(i, false);
            return true;
        }
    return false;
}

}  // namespace tavo::testing
