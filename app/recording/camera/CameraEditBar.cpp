/*
 * Puts the sticker edit's bar on the screen and wires its two buttons when the bar is made;
 * remove() lets the bar go, so the next show() makes a new one with the callbacks it is given.
 */
#include "app/recording/camera/CameraEditBar.h"

#include "platform/foundation/MainThread.h"
#include "platform/ui/Control.h"

namespace tavo {

void CameraEditBar::show(platform::View& screen, platform::View* strip, int orientation, std::function<void()> cancel,
                         std::function<void()> save) {
    TAVO_ASSERT_MAIN_THREAD();
    // A second show() without a remove() between keeps the first callbacks and orientation and
    // only places the bar again.
    if (!bar_) {
        bar_ = platform::make<EditBottomView>();
        const auto upInside = platform::ControlEventTouchUpInside;
        bar_->cancelBtn()->addTarget(
            this, [cancel = std::move(cancel)](platform::Control&) { cancel(); }, upInside);
        bar_->saveBtn()->addTarget(
            this, [save = std::move(save)](platform::Control&) { save(); }, upInside);
        bar_->rotateToOrientation(orientation);
    }
    if (strip)
        screen.insertSubviewBelow(bar_, strip);
    else
        screen.addSubview(bar_);
}

void CameraEditBar::remove() {
    TAVO_ASSERT_MAIN_THREAD();
    if (bar_) bar_->removeFromSuperview();
    bar_.reset();
}

}  // namespace tavo
