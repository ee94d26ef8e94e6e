/*
 * Runs the camera screen by tying the base camera controller to helpers for the bars, gestures,
 * effects, hints and the clip. viewDidLoad builds the helpers and then applies the stored capture
 * mode; setCaptureMode brings them in line with captureMode_. A finished recording and an imported
 * movie both end in goToVideoEditWith, which hands the file to the publish form. The camera is
 * taken down when the view disappears or the application resigns, and hasStartRecording() bars
 * mode changes and imports while a clip is under way.
 */
#include "app/recording/camera/VQCameraViewController.h"

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/recording/VQCameraUtil.h"
#include "app/recording/camera/CameraTexts.h"
#include "app/recording/camera/LastCaptureMode.h"
#include "app/recording/camera/MovieImport.h"
#include "app/recording/camera/RecordingsFolder.h"
#include "app/recording/camera/CapturePreviewFrame.h"
#include "app/services/Tools.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"

namespace tavo {

namespace fs = std::filesystem;
using platform::Point;

namespace {

constexpr int kShort = VQCaptureModeProtocol::kShortClip;
constexpr int kLong = VQCaptureModeProtocol::kLongClip;

void event(const char* name) { platform::Analytics::sharedInstance()->event(name); }

}  // namespace

// The callbacks for becoming active, resigning and a camera failure hold a plain `this`, so they
// must not run once the controller is destroyed.
VQCameraViewController::VQCameraViewController()
    : appEvents_(this, {[this] { becomeActive(); }, [this] { resignActive(); },
                        [this](const platform::Notification& notification) { cameraFailed(notification); }}) {
    setTitle(camera::kScreenTitle);
}

// Inside a destructor the call reaches this class's own uninstallCamera, so the effects chain is
// dropped as well, while effects_ still exists.
VQCameraViewController::~VQCameraViewController() {
    uninstallCamera();
    stopMotion();
}

// MARK: - Set-up and appearance

void VQCameraViewController::viewDidLoad() {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::viewDidLoad();
    setMovieURL();
    // What a recording or an import killed part way left in the folder will never be finished.
    RecordingsFolder::removeAbandonedLater();
    // The bars, effects and gestures are all attached to this view, so it must exist before any of
    // the calls below. The bars come before the effects, which are handed topView().
    gestureView_ = platform::make<platform::View>(view()->bounds());
    view()->addSubview(gestureView_);
    initTopAndBottom();
    initEffects();
    gestures_.attach(gestureView_, weakFromThis<VQCameraViewController>());
    addLongPressGesture();
    initFocus();
    addSwipeGesture();
    addPinchGesture();
    // Last, because setCaptureMode reaches into the bars, the gestures, the effects and
    // gestureView_.
    initCaptureMode();
}

void VQCameraViewController::initTopAndBottom() {
    // The actions are matched by position, so their order must follow the action list that the
    // bars declare.
    bars_.build(*gestureView_, this,
                {call(&VQCameraViewController::backOrCancel), call(&VQCameraViewController::toggleTorchMode),
                 call(&VQCameraViewController::toggleCamera), call(&VQCameraViewController::finished),
                 call(&VQCameraViewController::startAction), call(&VQCameraViewController::effectAction),
                 call(&VQCameraViewController::libraryAction), call(&VQCameraViewController::captureModeAction)});
}

void VQCameraViewController::initEffects() {
    auto self = weakFromThis<VQCameraViewController>();
    effects_.attach({view(), gestureView_, topView(), self, self,
                     [this](bool editing) { bars_.hideForEditing(editing, captureMode_); },
                     call(&VQCameraViewController::cancelEdit), call(&VQCameraViewController::saveEdit)});
}

// Collects the state of this moment for one call into the effects. The camera goes in as a bare
// pointer, so a context must not be kept beyond the camera's life.
CameraEffects::Context VQCameraViewController::effectContext() const {
    return {videoCamera().get(), previewView(), movieWriter(),       captureMode_,
            orientation(),       zoom_.zoom(),  hasStartRecording(), beingRecorded()};
}

// setCaptureMode also stores the mode, so opening the screen writes the loaded one back; a setting
// that named no mode becomes the long clip.
void VQCameraViewController::initCaptureMode() { setCaptureMode(LastCaptureMode::load()); }

void VQCameraViewController::viewWillAppear(bool animated) {
    VQBaseCameraViewController::viewWillAppear(animated);
    // Every appearance starts clean, also on the way back from the picker or the publish form: no
    // filter, no sticker, no effect mode. The capture mode is kept.
    bars_.reset();
    gestures_.waitForFirstPress(true);
    effects_.setFilterType(0);
    removeAndResetSticker();
    setEffectMode(0);
}

void VQCameraViewController::viewDidAppear(bool animated) {
    VQBaseCameraViewController::viewDidAppear(animated);
    visible_ = true;
    platform::Application::shared().setIdleTimerDisabled(true);
    setupFilterNeedsPasterFilter(false);
    showFocusBoxViewWithPoint(view()->bounds().center());
    // The focus box is shown even without a camera; only the focusing itself needs one.
    if (const auto& camera = videoCamera()) VQCameraUtil::focusAtAdjustedPoint({0.5, 0.5}, camera->inputCamera());
    topView()->torchModeBtn()->setHidden(!(devicePosition() == kBack && hasTorch()));
}

void VQCameraViewController::viewWillDisappear(bool animated) {
    VQBaseCameraViewController::viewWillDisappear(animated);
    dismissGuide();
}

// Whatever covers the screen (the publish form, the movie picker), the camera stops under it;
// the next appearance starts it again.
void VQCameraViewController::viewDidDisappear(bool animated) {
    VQBaseCameraViewController::viewDidDisappear(animated);
    visible_ = false;
    // A sticker is removed at once only when a file went to the form. Under the picker it stays
    // until viewWillAppear clears it.
    if (handedOff()) removeAndResetSticker();
    uninstallCamera();
}

std::shared_ptr<platform::Control> VQCameraViewController::backControl() {
    // While a sticker is being edited its cancel button stands in for the back button. Before the
    // bars are built there is neither, and the answer is null.
    if (const auto& edit = editBottomView()) return edit->cancelBtn();
    return bars_.top() ? bars_.top()->backBtn() : nullptr;
}

// MARK: - Capture modes

void VQCameraViewController::setCaptureMode(int captureMode) {
    TAVO_ASSERT_MAIN_THREAD();
    // Kept to tell a real change from a repeat. Setting the current mode again still refreshes
    // bars, gestures, hint and stored setting, but leaves the effects alone.
    const int previous = captureMode_;
    captureMode_ = captureMode;
    // The old guides go before the new mode's start hint is shown below; the other way round the
    // new hint would be dismissed at once.
    dismissGuide();
    dismissCaptureModeGuide();
    setEffectMode(0);
    bars_.setCaptureMode(captureMode);
    gestures_.enableFor(captureMode);
    // Anything that is not the long clip is handled as the short one.
    if (captureMode == kLong) {
        showLongStartGuide();
        event("longVideoRecord");
    } else {
        showShortStartGuide();
        event("shortVideoRecord");
    }
    CapturePreviewFrame::apply(captureMode, previewView(), *view(), gestureView_.get(),
                               previous != captureMode && !previewView()->isHidden());
    // captureMode_ was set above, so the context built here already carries the new mode.
    if (previous != captureMode) effects_.clear(effectContext());
    LastCaptureMode::store(captureMode);
}

void VQCameraViewController::captureModeAction() {
    TAVO_ASSERT_MAIN_THREAD();
    // A clip stays in the mode it was begun in, so the button does nothing while one is under way.
    if (hasStartRecording()) return;
    removeAndResetSticker();
    setCaptureMode(captureMode_ == kLong ? kShort : kLong);
}

void VQCameraViewController::swipeGestureHandle(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording() || editing() || effects_.strip().isShown()) return;
    // A swipe names its mode instead of toggling: left is long, anything else short, so a second
    // swipe the same way keeps the mode.
    setCaptureMode(gestures_.isSwipeLeft(recognizer) ? kLong : kShort);
}

void VQCameraViewController::movieRecordingCompleted() {
    // Both endings are passed in: a kept recording goes on to goToVideoEditWith, and a reason for
    // not keeping it goes to clip_.failed.
    clip_.outcome().completed(movieWriter().get(), movieURL(), call(&VQCameraViewController::goToVideoEditWith),
                              [this](const char* message) { clip_.failed(message); });
}

void VQCameraViewController::movieRecordingFailedWithError(const platform::Error& error) {
    // The flags fall before the clip is told, so whatever the failure sets off already sees no
    // recording. The outcome logs the error and supplies the message that clip_ then gets.
    setHasStartRecording(false);
    setBeingRecorded(false);
    platform::Application::shared().setIdleTimerDisabled(false);
    clip_.failed(clip_.outcome().failed(error));
}

void VQCameraViewController::goToVideoEditWith(const fs::path& file) {
    clip_.outcome().handOff(file, topicId_, sharedFromThis<VQCameraViewController>(), view());
}

// MARK: - Back, alerts and closing

void VQCameraViewController::backOrCancel() {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    // A long clip is paused before the alert appears, and the screen stays open until the alert is
    // answered.
    if (captureMode_ == kLong && hasStartRecording()) {
        pauseRecording();
        clip_.showInterruptionAlert();
        return;
    }
    // Nothing is thrown away yet: cancelRecording is handed to the alert and this call returns
    // with the screen still open.
    if (captureMode_ == kShort && hasStartRecording()) {
        CameraAlerts::askReshoot(call(&VQCameraViewController::cancelRecording));
        return;
    }
    close(nullptr);
}

void VQCameraViewController::backOrCancel(std::function<void()> completion) {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    // This overload closes without asking, even during a recording. The event is stopped first so
    // that a screen on its way out is not made active again.
    appEvents_.stopBecomeActive();
    close(std::move(completion));
}

void VQCameraViewController::close(std::function<void()> completion) {
    // The controller stands on the app's stack as well as on the screen, so both are undone;
    // without a stack the dismissal alone remains, and it carries the completion either way.
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    dismissViewController(true, std::move(completion));
}

// MARK: - Application state

void VQCameraViewController::resignActive() {
    TAVO_ASSERT_MAIN_THREAD();
    // The torch is put out and the clip paused while the camera is still there; taking the camera
    // down has to come last.
    setTorchMode(0);
    if (hasStartRecording()) pauseRecording();
    uninstallCamera();
}

void VQCameraViewController::becomeActive() {
    // A screen under the publish form or the picker starts its camera when it shows again.
    if (visible_) clip_.becomeActive();
}

// MARK: - Import

void VQCameraViewController::libraryAction() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) return;
    // Only the general reserve can be tested before a movie is chosen; its own size is weighed
    // later, in MovieImport::copyIn.
    if (!isDiskSpaceEnough()) return Tools::showToast(camera::kNoSpace, view());
    MovieImport::presentPicker(sharedFromThis<VQCameraViewController>(), weakFromThis<VQCameraViewController>());
}

void VQCameraViewController::imagePickerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                                      const platform::Dictionary& info) {
    TAVO_ASSERT_MAIN_THREAD();
    // The picker leaves before the import starts, so the publish form opens over this screen and
    // not over the picker. The picker object must stay usable, as importPicked still reads its
    // source type.
    MovieImport::dismissPicker(picker, false);
    MovieImport::importPicked(picker, info, view(), weakFromThis<VQCameraViewController>(),
                              call(&VQCameraViewController::goToVideoEditWith));
}

void VQCameraViewController::imagePickerControllerDidCancel(platform::ImagePickerController& picker) {
    TAVO_ASSERT_MAIN_THREAD();
    MovieImport::dismissPicker(picker, true);
}

void VQCameraViewController::copyVideoToCache(const fs::path& source) {
    // Joins the picker's route at the copy, so the room check, the toasts and the clean-up for a
    // closed screen are the same.
    MovieImport::copyIn(source, view(), weakFromThis<VQCameraViewController>(),
                        call(&VQCameraViewController::goToVideoEditWith));
}

// MARK: - Camera, torch, orientation

void VQCameraViewController::setupCamera(int position) {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::setupCamera(position);
    // A pinch belongs to the camera it was made on, so each set-up begins with the zoom reset.
    zoom_.reset();
}

void VQCameraViewController::uninstallCamera() {
    // Reached from the destructor, viewDidDisappear and resignActive, often one after another, so
    // it has to bear being called with no camera installed.
    VQBaseCameraViewController::uninstallCamera();
    effects_.chain().drop();
}

void VQCameraViewController::setTorchMode(int mode) {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::setTorchMode(mode);
    // The mode may be set before the bars exist, hence the test. The button shows lit for mode 1
    // only.
    if (topView()) topView()->setTorchMode(mode == 1);
}

void VQCameraViewController::toggleTorchMode() {
    TAVO_ASSERT_MAIN_THREAD();
    event("camFlashClick");
    setTorchMode(torchMode() == 0 ? 1 : 0);
}

void VQCameraViewController::toggleCamera() {
    TAVO_ASSERT_MAIN_THREAD();
    event("camBeforeAndAfterChange");
    // With the torch lit on the back camera, beforeSwitch answers true and it is put out. A front
    // camera without a torch leaves it owed, and the switch back makes afterSwitch answer true, so
    // it is lit again. The position and torch must be read before the switch here and once more
    // after it below.
    if (torchRestore_.beforeSwitch(torchMode() == 1, devicePosition() == kBack)) setTorchMode(0);
    toggleCameraPosition();
    if (torchRestore_.afterSwitch(hasTorch(), torchMode() == 1)) toggleTorchMode();
    topView()->torchModeBtn()->setHidden(!hasTorch());
}

void VQCameraViewController::setOrientation(int orientation) {
    if (orientation == this->orientation()) return;
    VQBaseCameraViewController::setOrientation(orientation);
    // After the base's own post, which stores the value.
    platform::RunLoop::main().post([weak = weakFromThis<VQCameraViewController>(), orientation] {
        // The controller may be gone by the time this runs, and a turn already overtaken by
        // another is skipped, so the bars follow only the orientation that still holds.
        if (auto self = weak.lock(); self && self->orientation() == orientation) self->applyOrientation(orientation);
    });
}

void VQCameraViewController::applyOrientation(int orientation) {
    if (const auto& strip = effectOptionsView()) strip->setDirection(orientation);
    hints_.setDirection(orientation);
    bars_.rotate(orientation, editBottomView(), duration());
}

// MARK: - Effects

void VQCameraViewController::effectAction() {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    if (editing()) return;
    // The strip must have its view before a mode is set on it. The next mode depends on the
    // present one and on the capture mode.
    effects_.strip().ensureView();
    setEffectMode(CameraEffectStrip::nextMode(effectMode(), captureMode_));
}

void VQCameraViewController::effectOptionsViewBarAction(EffectOptionsView&) { setEffectMode(0); }
// MARK: - Gestures

bool VQCameraViewController::shouldReceiveTouch(platform::GestureRecognizer&, const platform::Touch& touch) {
    // Refusing a touch keeps it from the screen's gestures. During sticker editing that goes for
    // every touch; otherwise only for those on a control, which still put the capture mode guide
    // away.
    if (editing()) return false;
    if (CameraGestures::isOnControl(touch.view())) {
        dismissCaptureModeGuide();
        return false;
    }
    return true;
}

void VQCameraViewController::pinchGestureHandle(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    // The cast is unchecked, so this handler may only be attached to pinch recognizers.
    auto& pinch = static_cast<platform::PinchGestureRecognizer&>(recognizer);
    const bool ended =
        pinch.state() == platform::GestureState::Ended || pinch.state() == platform::GestureState::Cancelled;
    // A cancelled pinch counts as ended, so zoom_ is told of the end in both cases. An empty
    // answer means the crop stays where it is.
    const auto zoom = zoom_.pinch(pinch.scale(), ended);
    if (!zoom) return;
    // The zoom is made by moving the crop in the effects chain, not by setting the camera.
    effects_.chain().moveCrop(cropRegion(kLong, 0, orientation(), *zoom));
}

void VQCameraViewController::focusAction(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    const Point point = recognizer.locationInView(view().get());
    // The point and the bar's top edge are compared in the screen's coordinates; touches on the
    // bottom bar and below do not focus, though they have already dismissed the guide.
    if (point.y >= bottomView()->frame().minY()) return;
    setEffectMode(0);
    showFocusBoxViewWithPoint(point);
    const auto& camera = videoCamera();
    // The box is shown for every state that gets here, but the camera is focused only once the
    // gesture ends. The touch is first converted to the camera's own coordinates, for which the
    // front camera is told apart.
    if (recognizer.state() == platform::GestureState::Ended && camera) {
        const auto target = CameraFocusBox::cameraPoint(point, view()->frame().size, devicePosition() == kFront);
        VQCameraUtil::focusAtAdjustedPoint(target, camera->inputCamera());
    }
    effects_.sticker().hideHandles();
}

// MARK: - Hints

void VQCameraViewController::showContinueGuide() {
    // The hint is drawn for the present orientation; later turns reach it through
    // applyOrientation.
    hints_.showHelp(*view(), CamHelpView::kContinueHint, CameraHints::kContinueGuideKey, orientation());
}

void VQCameraViewController::showLongStartGuide() {
    hints_.showHelp(*view(), CamHelpView::kLongModeStartHint, CameraHints::kLongStartGuideKey, orientation());
}

}  // namespace tavo
