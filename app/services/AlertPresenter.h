#pragma once
// The one road of the client services' two-button dialogs (the update and rating prompts)
// to the screen. The prompts decide what to ask and what each answer does; the presenter
// only shows the dialog and reports the button. Until the UI layer's alert view is wired
// here, a dialog is written to the log and stays unanswered; tests install a sink that
// sees the dialog and taps one of its buttons.

#include <functional>
#include <string>

namespace tavo {

struct AlertPrompt {
    std::string title;
    std::string message;
    std::string cancelButtonTitle;  // the confirming choice sits on the cancel button
    std::string otherButtonTitle;
    std::function<void()> onCancelButton;
    std::function<void()> onOtherButton;
};

class AlertPresenter {
public:
    using Sink = std::function<void(const AlertPrompt&)>;
    static void present(const AlertPrompt& prompt);
    // Replaces where dialogs go (nullptr: the log again). Main thread.
    static void setSink(Sink sink);
};

}  // namespace tavo
