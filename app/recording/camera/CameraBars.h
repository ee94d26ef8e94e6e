#pragma once
// The camera's two bars over the preview and the short clip's time tip: made on the gesture
// view with their buttons calling the screen, and changed together as a clip goes (started,
// reset, another mode, the count, a sticker edit, a turn of the phone). Main thread only.

#include <functional>
#include <memory>

#include "app/recording/camera/CamBottomView.h"
#include "app/recording/camera/CamTopView.h"
#include "app/recording/camera/ClipControls.h"
#include "app/recording/camera/DurationTipView.h"
#include "app/recording/camera/EditBottomView.h"

namespace tavo {

class CameraBars {
public:
    // What the buttons do; the finish button of either bar calls `finish`.
    struct Actions {
        std::function<void()> back, torch, cameraSwitch, finish, start, effect, library, captureMode;
    };

    // The bars on `gestureView`, their buttons calling `actions` with `target` as their target.
    void build(platform::View& gestureView, const void* target, const Actions& actions);

    const std::shared_ptr<CamTopView>& top() const { return top_; }
    const std::shared_ptr<CamBottomView>& bottom() const { return bottom_; }
    const std::shared_ptr<DurationTipView>& durationTip() const { return tip_; }
    ClipControls controls() { return ClipControls(*top_, *bottom_); }

    // Both bars as before a clip, and the tip off the screen.
    void reset();
    void start();
    void setCaptureMode(int captureMode);
    // A long clip's clock; a short clip's progress and its tip on `screen` once it counts.
    void showCount(double seconds, int captureMode, float progress, platform::View& screen, int orientation);
    // A sticker edit hides the tip, the back and the top finish button and the bottom bar.
    void hideForEditing(bool editing, int captureMode);
    // The bars and `edit` turn over a tenth of a second; a counting tip turns at once.
    void rotate(int orientation, const std::shared_ptr<EditBottomView>& edit, double seconds);

private:
    std::shared_ptr<CamTopView> top_;  // owned by the view tree, as the rest
    std::shared_ptr<CamBottomView> bottom_;
    std::shared_ptr<DurationTipView> tip_;
};

}  // namespace tavo
