/*
 * Binds the embedded player's bars and buttons, and shows or hides the bars; a bar that was never
 * connected is passed over.
 */
#include "app/playback/PlayerBars.h"

namespace tavo {

using namespace platform;

void PlayerBars::bind(OutletTable& outlets) {
    outlets.bind("topPanel", top_);
    outlets.bind("bottomPanel", bottom_);
    outlets.bind("fullscreenButton", fullscreenButton_);
    outlets.bind("backButton", backButton_);
}

void PlayerBars::setHidden(bool hidden) {
    if (top_) top_->setHidden(hidden);
    setBottomHidden(hidden);
}

void PlayerBars::setBottomHidden(bool hidden) {
    if (bottom_) bottom_->setHidden(hidden);
}

void PlayerBars::showTopInPlace() {
    if (!top_) return;
    Rect top = top_->frame();
    top_->setHidden(false);
    // Only y changes: a bar slid to (0, -40, 320, 40) returns to (0, 0, 320, 40).
    top_->setFrame({top.x(), 0, top.width(), top.height()});
}

}  // namespace tavo
