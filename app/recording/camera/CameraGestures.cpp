#include "app/recording/camera/CameraGestures.h"

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Control.h"

namespace tavo {

namespace {

template <class Recognizer>
std::shared_ptr<Recognizer> added(platform::View& view, const CameraGestures::Delegate& delegate,
                                  CameraGestures::Action action) {
    auto recognizer = platform::make<Recognizer>();
    recognizer->addTarget(std::move(action));
    recognizer->setDelegate(delegate);
    view.addGestureRecognizer(recognizer);
    return recognizer;
}

}  // namespace

void CameraGestures::addLongPress(platform::View& view, const Delegate& delegate, Action action) {
    TAVO_ASSERT_MAIN_THREAD();
    longPress_ = added<platform::LongPressGestureRecognizer>(view, delegate, std::move(action));
    longPress_->minimumPressDuration = kFirstPress;
    longPress_->allowableMovement = kPressMovement;
}

void CameraGestures::addFocusTap(platform::View& view, const Delegate& delegate, Action action) {
    TAVO_ASSERT_MAIN_THREAD();
    focusTap_ = added<platform::TapGestureRecognizer>(view, delegate, std::move(action));
}

void CameraGestures::addSwipes(platform::View& view, const Delegate& delegate, const Action& action) {
    TAVO_ASSERT_MAIN_THREAD();
    swipeLeft_ = added<platform::SwipeGestureRecognizer>(view, delegate, action);
    swipeLeft_->direction = platform::SwipeDirectionLeft;
    swipeRight_ = added<platform::SwipeGestureRecognizer>(view, delegate, action);
    swipeRight_->direction = platform::SwipeDirectionRight;
}

void CameraGestures::addPinch(platform::View& view, const Delegate& delegate, Action action) {
    TAVO_ASSERT_MAIN_THREAD();
    pinch_ = added<platform::PinchGestureRecognizer>(view, delegate, std::move(action));
}

void CameraGestures::enableFor(int captureMode) {
    TAVO_ASSERT_MAIN_THREAD();
    const bool longClip = captureMode == VQCaptureModeProtocol::kLongClip;
    longPress_->setEnabled(!longClip);
    focusTap_->setEnabled(longClip);
    pinch_->setEnabled(longClip);
}

void CameraGestures::waitForFirstPress(bool first) {
    TAVO_ASSERT_MAIN_THREAD();
    longPress_->minimumPressDuration = first ? kFirstPress : kLaterPress;
}

bool CameraGestures::isOnControl(const std::shared_ptr<platform::View>& view) {
    for (auto v = view; v; v = v->superview())
        if (std::dynamic_pointer_cast<platform::Control>(v)) return true;
    return false;
}

}  // namespace tavo
