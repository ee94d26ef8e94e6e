/*
 * Puts the recognisers on one gesture view through a single helper, which gives each the same
 * delegate, then switches and retunes them as the mode and the clip change. `attach` has to come
 * first, because the helper uses the stored view. The press, tap and pinch must also have been
 * added before `enableFor` runs, as it uses them unchecked.
 */
#include "app/recording/camera/CameraGestures.h"

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Control.h"

namespace tavo {

void CameraGestures::attach(std::shared_ptr<platform::View> view, Delegate delegate) {
    view_ = std::move(view);
    delegate_ = std::move(delegate);
}

template <class Recognizer>
std::shared_ptr<Recognizer> CameraGestures::added(Action action) {
    TAVO_ASSERT_MAIN_THREAD();
    auto recognizer = platform::make<Recognizer>();
    recognizer->addTarget(std::move(action));
    recognizer->setDelegate(delegate_);
    view_->addGestureRecognizer(recognizer);
    return recognizer;
}

void CameraGestures::addLongPress(Action action) {
    longPress_ = added<platform::LongPressGestureRecognizer>(std::move(action));
    longPress_->minimumPressDuration = kFirstPress;
    longPress_->allowableMovement = kPressMovement;
}

void CameraGestures::addFocusTap(Action action) {
    focusTap_ = added<platform::TapGestureRecognizer>(std::move(action));
}

void CameraGestures::addSwipes(const Action& action) {
    // Both swipes get a copy of the same action, which can tell them apart with `isSwipeLeft`.
    swipeLeft_ = added<platform::SwipeGestureRecognizer>(action);
    swipeLeft_->direction = platform::SwipeDirectionLeft;
    swipeRight_ = added<platform::SwipeGestureRecognizer>(action);
    swipeRight_->direction = platform::SwipeDirectionRight;
}

void CameraGestures::addPinch(Action action) { pinch_ = added<platform::PinchGestureRecognizer>(std::move(action)); }

void CameraGestures::enableFor(int captureMode) {
    TAVO_ASSERT_MAIN_THREAD();
    const bool longClip = captureMode == VQCaptureModeProtocol::kLongClip;
    // The swipes are not touched here, so switching back stays possible in either mode.
    longPress_->setEnabled(!longClip);
    focusTap_->setEnabled(longClip);
    pinch_->setEnabled(longClip);
}

void CameraGestures::waitForFirstPress(bool first) {
    TAVO_ASSERT_MAIN_THREAD();
    // Needs `addLongPress` to have run.
    longPress_->minimumPressDuration = first ? kFirstPress : kLaterPress;
}

bool CameraGestures::isOnControl(const std::shared_ptr<platform::View>& view) {
    // Climbs from the touched view to the root, so a label inside a button counts too; a null view
    // gives false.
    for (auto v = view; v; v = v->superview())
        if (std::dynamic_pointer_cast<platform::Control>(v)) return true;
    return false;
}

}  // namespace tavo
