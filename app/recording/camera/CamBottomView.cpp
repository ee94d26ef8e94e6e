/*
 * Builds the camera screen's bottom bar and switches it between short and long clips, and between
 * waiting and recording. The constructor makes and places the controls, and assembleSubviews puts
 * them into the view. No field stores the mode: setCaptureMode disables the button of the mode in
 * use, and reset reads the mode back from that. start and reset are the two ends of a recording,
 * the first hiding the mode controls and the second showing them again.
 */
#include "app/recording/camera/CamBottomView.h"

#include <algorithm>

#include "app/recording/camera/CamButton.h"
#include "app/recording/CamOrientation.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using platform::Color;
using platform::ControlStateDisabled;
using platform::ControlStateNormal;
using platform::Rect;

namespace {
// The top bar and the square short-clip picture under it take 80 + 320 points; the bar
// takes the rest, but never less than its controls need.
constexpr double kAboveBar = 80 + 320;
// At this height the mode mark, placed at hb − 107, sits exactly on the bar's top edge.
constexpr double kLeastHeight = 107;
constexpr double kStripHeight = 80;
// Screens taller than this are the 568-point ones.
constexpr double kTallScreen = 500;
}  // namespace

// A 568-point screen gives 568 − 400 = 168; a 480-point one would give 80, so it gets 107.
double CamBottomView::barHeight() { return std::max(kLeastHeight, platform::Screen::bounds().height() - kAboveBar); }

CamBottomView::CamBottomView() {
    // Every control is placed by its distance from the bar's bottom edge, so a taller bar only
    // adds room at the top. The x positions assume a width of 320 points.
    const double hb = barHeight();
    setFrame({0, platform::Screen::bounds().height() - hb, 320, hb});
    backgroundView_ = platform::make<platform::View>(Rect{0, hb - kStripHeight, 320, kStripHeight});
    modeMark_ = platform::make<platform::ImageView>(platform::imageNamed("shooting_ic_switching"));
    modeMark_->setFrame({157, hb - 107, 5, 5});
    shortModeBtn_ = CamButton::make({120, hb - 110, 40, 30}, "shooting_btn_short_normal", "shooting_btn_short_press");
    shortModeBtn_->setTitleEdgeInsets({0, 9, 0, 10});
    longModeBtn_ = CamButton::make({160, hb - 110, 40, 30}, "shooting_btn_long_normal", "shooting_btn_long_press");
    longModeBtn_->setTitleEdgeInsets({0, 10, 0, 9});
    localVideoBtn_ = CamButton::make({30, hb - 50, 40, 45}, "shooting_btn_thislocality_normal.png",
                                     "shooting_btn_thislocality_press.png");
    localVideoBtn_->setImageEdgeInsets({0, 5, 0, 5});
    startBtn_ = CamButton::make({129, hb - 70, 62, 62}, "shooting_btn_shootbutton_normal.png",
                                "shooting_btn_shootbutton_normal.png");
    // Takes the same frame as the start button, so the two swap in place; at most one of them
    // should be visible.
    finishBtn_ = CamButton::make(startBtn_->frame(), "shooting_btn_shootbutton_shooting.png",
                                 "shooting_btn_shootbutton_shooting.png");
    finishBtn_->setHidden(true);
    effectBtn_ = CamButton::make({255, hb - 50, 40, 45}, "shooting_btn_stickers_normal", "shooting_btn_stickers_press");
    effectBtn_->setImageEdgeInsets({0, 5, 0, 5});
}

void CamBottomView::assembleSubviews() {
    // The background goes in first so that the controls lie above it.
    addSubview(backgroundView_);
    addSubview(modeMark_);
    for (const auto& button : {shortModeBtn_, longModeBtn_, localVideoBtn_, startBtn_, finishBtn_, effectBtn_})
        addSubview(button);
}

void CamBottomView::setCaptureMode(int captureMode) {
    const double hb = bounds().height();
    const bool longClip = captureMode == kLongClip;
    auto shortButton = shortModeBtn_;
    auto longButton = longModeBtn_;
    // The button of the mode in use is disabled, so an enabled short button means long clip. reset
    // depends on this.
    shortButton->setEnabled(longClip);
    longButton->setEnabled(!longClip);
    if (longClip)
        shortButton->setImage(platform::imageNamed("shooting_btn_short_normal"), ControlStateNormal);
    else
        longButton->setImage(platform::imageNamed("shooting_btn_long_normal"), ControlStateNormal);
    // On the tall screen the short clip's whole bar is black, so the square picture above ends
    // cleanly.
    const bool tall = platform::Screen::bounds().height() > kTallScreen;
    // The full-height background is for short clips on a tall screen; otherwise only the bottom 80
    // points are covered, as with long clips.
    const Rect background = !longClip && tall ? Rect{0, 0, 320, hb} : Rect{0, hb - kStripHeight, 320, kStripHeight};
    const Color shade = longClip ? Color::rgb(0, 0, 0, 0.7) : Color::black();
    View::animate(
        kModeSwitchSeconds,
        [this, longClip, background, shade] {
            backgroundView_->setFrame(background);
            backgroundView_->setBackgroundColor(shade);
            // Both buttons are 40 points wide, so the chosen one always lands on 140 to 180, the
            // middle of the 320-point bar, with the other beside it.
            moveModeButtons(longClip ? 100 : 140, longClip ? 140 : 180);
        },
        [shortButton, longButton, longClip](bool) {
            // The active button shows its pressed picture, at rest and disabled alike.
            auto active = longClip ? longButton : shortButton;
            auto other = longClip ? shortButton : longButton;
            auto pressed = platform::imageNamed(longClip ? "shooting_btn_long_press" : "shooting_btn_short_press");
            active->setImage(pressed, ControlStateNormal);
            active->setImage(pressed, ControlStateDisabled);
            other->setImage(platform::imageNamed(longClip ? "shooting_btn_short_normal" : "shooting_btn_long_normal"),
                            ControlStateNormal);
        });
    // A short clip shows neither the start nor the finish button; a long clip begins with start
    // alone.
    startBtn_->setHidden(!longClip);
    finishBtn_->setHidden(true);
}

void CamBottomView::moveModeButtons(double shortX, double longX) {
    // Only x changes; y and size stay as the constructor set them.
    Rect shortFrame = shortModeBtn_->frame();
    shortFrame.origin.x = shortX;
    shortModeBtn_->setFrame(shortFrame);
    Rect longFrame = longModeBtn_->frame();
    longFrame.origin.x = longX;
    longModeBtn_->setFrame(longFrame);
}

void CamBottomView::addTarget(const void* target, platform::Control::Action action) {
    // The first button gets a copy of the action and the second takes the original, so the move
    // must come last.
    shortModeBtn_->addTarget(target, action, platform::ControlEventTouchUpInside);
    longModeBtn_->addTarget(target, std::move(action), platform::ControlEventTouchUpInside);
}

void CamBottomView::reset() {
    localVideoBtn_->setEnabled(true);
    setCaptureModeButtonHidden(false);
    // Sets the current mode again rather than changing it, which brings back the start button for
    // a long clip and hides finish. The mode survives a recording because start hides the mode
    // buttons without touching their enabled state.
    setCaptureMode(shortModeBtn_->isEnabled() ? kLongClip : kShortClip);
}

void CamBottomView::start() {
    localVideoBtn_->setEnabled(false);
    setCaptureModeButtonHidden(true);
    // The start button is hidden in short-clip mode, so the finish button appears only for a long
    // clip. A second call changes nothing more.
    if (!startBtn_->isHidden()) {
        startBtn_->setHidden(true);
        finishBtn_->setHidden(false);
    }
}

void CamBottomView::setCaptureModeButtonHidden(bool hidden) {
    shortModeBtn_->setHidden(hidden);
    longModeBtn_->setHidden(hidden);
    modeMark_->setHidden(hidden);
}

void CamBottomView::rotateToOrientation(int orientation) {
    // Only the two side buttons turn with the phone; the others keep their direction.
    CamOrientation::turn({localVideoBtn_.get(), effectBtn_.get()}, orientation);
}

}  // namespace tavo
