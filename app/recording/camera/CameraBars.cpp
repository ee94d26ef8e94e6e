/*
 * Holds the two bars and the duration tip, and passes each change of state on to them together.
 * build must run first, since most of the other methods use the bars without a null check. The tip
 * is made on the first count of a short clip, so the methods that may run earlier test for it.
 */
#include "app/recording/camera/CameraBars.h"

#include "app/recording/camera/ClipLimits.h"
#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/MainThread.h"

namespace tavo {

namespace {

// Fits an action without arguments to a control's callback. It is called unchecked, so it must not
// be empty when its control is tapped.
platform::Control::Action calling(std::function<void()> action) {
    return [action = std::move(action)](platform::Control&) { action(); };
}

}  // namespace

void CameraBars::build(platform::View& gestureView, const void* target, const Actions& actions) {
    TAVO_ASSERT_MAIN_THREAD();
    top_ = platform::make<CamTopView>();
    bottom_ = platform::make<CamBottomView>();
    gestureView.addSubview(top_);
    gestureView.addSubview(bottom_);
    const auto upInside = platform::ControlEventTouchUpInside;
    top_->backBtn()->addTarget(target, calling(actions.back), upInside);
    top_->torchModeBtn()->addTarget(target, calling(actions.torch), upInside);
    top_->cameraToggleBtn()->addTarget(target, calling(actions.cameraSwitch), upInside);
    top_->finishBtn()->addTarget(target, calling(actions.finish), upInside);
    // Both finish buttons run the same action; the top one is hidden for a long clip, which is
    // stopped from the bottom bar.
    bottom_->finishBtn()->addTarget(target, calling(actions.finish), upInside);
    bottom_->startBtn()->addTarget(target, calling(actions.start), upInside);
    bottom_->effectBtn()->addTarget(target, calling(actions.effect), upInside);
    bottom_->localVideoBtn()->addTarget(target, calling(actions.library), upInside);
    bottom_->addTarget(target, calling(actions.captureMode));
}

void CameraBars::reset() {
    TAVO_ASSERT_MAIN_THREAD();
    top_->reset();
    bottom_->reset();
    // The tip leaves the screen but is kept, and showCount adds it again for the next clip.
    if (tip_) tip_->removeFromSuperview();
}

void CameraBars::start() {
    TAVO_ASSERT_MAIN_THREAD();
    top_->start();
    bottom_->start();
}

void CameraBars::setCaptureMode(int captureMode) {
    TAVO_ASSERT_MAIN_THREAD();
    top_->setCaptureMode(captureMode);
    bottom_->setCaptureMode(captureMode);
}

void CameraBars::showCount(double seconds, int captureMode, float progress, platform::View& screen, int orientation) {
    TAVO_ASSERT_MAIN_THREAD();
    // A long clip shows its length as text and needs neither the progress bar nor the tip.
    if (captureMode == VQCaptureModeProtocol::kLongClip) {
        top_->timeLabel()->setText(ClipLimits::clockText(seconds));
        return;
    }
    top_->setProgress(progress);
    if (!tip_) tip_ = platform::make<DurationTipView>();
    // A count of 0 does not put the tip on screen, so a zero count after reset cannot bring it
    // back.
    if (!tip_->superview() && seconds > 0) screen.addSubview(tip_);
    tip_->setDuration(static_cast<float>(seconds), orientation);
}

void CameraBars::hideForEditing(bool editing, int captureMode) {
    TAVO_ASSERT_MAIN_THREAD();
    if (tip_) tip_->setHidden(editing);
    top_->backBtn()->setHidden(editing);
    // Leaving the editing state must not reveal the top finish button of a long clip, which
    // setCaptureMode has hidden.
    top_->finishBtn()->setHidden(editing || captureMode == VQCaptureModeProtocol::kLongClip);
    bottom_->setHidden(editing);
}

void CameraBars::rotate(int orientation, const std::shared_ptr<EditBottomView>& edit, double seconds) {
    // The block holds its own shared pointers, so the views live as long as it does. Each is
    // tested because a turn may come before build or without an edit view.
    platform::View::animate(0.1, [top = top_, bottom = bottom_, edit, orientation] {
        if (top) top->rotateToOrientation(orientation);
        if (bottom) bottom->rotateToOrientation(orientation);
        if (edit) edit->rotateToOrientation(orientation);
    });
    // The tip takes its orientation along with the count, so it is given the current seconds
    // again; without a running count it is left alone.
    if (seconds > 0 && tip_) tip_->setDuration(static_cast<float>(seconds), orientation);
}

}  // namespace tavo
