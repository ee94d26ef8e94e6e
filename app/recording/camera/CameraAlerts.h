#pragma once
// The questions the camera asks about a clip under way: after an interruption, shoot again
// or (when the clip is long enough) keep it and go on to the form; and before the back button
// throws a short clip away. One interruption alert at a time: the flag stays up until one of
// its buttons is pressed. Main thread only.

#include <functional>
#include <memory>

namespace tavo {

class CameraAlerts {
public:
    bool isShowing() const { return *showing_; }
    // Nothing when one is already on screen. `keep` is offered only when given.
    void showInterruption(std::function<void()> reshoot, std::function<void()> keep);
    // `confirm` runs when the user agrees to drop the clip.
    static void askReshoot(std::function<void()> confirm);

private:
    // Shared with the buttons' blocks, which may outlive the screen.
    std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);
};

}  // namespace tavo
