#include "app/recording/camera/VQCameraViewController.h"

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/recording/VQCameraUtil.h"
#include "app/recording/camera/CameraTexts.h"
#include "app/recording/camera/ClipLimits.h"
#include "app/recording/camera/LastCaptureMode.h"
#include "app/recording/camera/MovieImport.h"
#include "app/recording/camera/RecordingsFolder.h"
#include "app/recording/camera/CapturePreviewFrame.h"
#include "app/recording/camera/ClipControls.h"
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

VQCameraViewController::VQCameraViewController()
    : appEvents_(this, {[this] { becomeActive(); }, [this] { resignActive(); },
                        [this](const platform::Notification& notification) { cameraFailed(notification); }}) {
    setTitle(camera::kScreenTitle);
}

VQCameraViewController::~VQCameraViewController() {
    uninstallCamera();
    stopMotion();
}

// MARK: - Set-up and appearance

void VQCameraViewController::viewDidLoad() {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::viewDidLoad();
    minSeconds_ = 3.0f;
    maxSeconds_ = 15.0f;
    setMovieURL();
    // What a recording or an import killed part way left in the folder will never be finished.
    RecordingsFolder::removeAbandonedLater();
    gestureView_ = platform::make<platform::View>(view()->bounds());
    view()->addSubview(gestureView_);
    initTopAndBottom();
    initEffects();
    gestures_.attach(gestureView_, weakFromThis<VQCameraViewController>());
    addLongPressGesture();
    initFocus();
    addSwipeGesture();
    addPinchGesture();
    initCaptureMode();
}

void VQCameraViewController::initTopAndBottom() {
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

CameraEffects::Context VQCameraViewController::effectContext() const {
    return {videoCamera().get(), previewView(), movieWriter(),       captureMode_,
            orientation(),       zoom_.zoom(),  hasStartRecording(), beingRecorded()};
}

void VQCameraViewController::initCaptureMode() { setCaptureMode(LastCaptureMode::load()); }

void VQCameraViewController::viewWillAppear(bool animated) {
    VQBaseCameraViewController::viewWillAppear(animated);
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
    if (outcome_.handedOff()) removeAndResetSticker();
    uninstallCamera();
}

// MARK: - Capture modes

void VQCameraViewController::setCaptureMode(int captureMode) {
    TAVO_ASSERT_MAIN_THREAD();
    const int previous = captureMode_;
    captureMode_ = captureMode;
    dismissGuide();
    dismissCaptureModeGuide();
    setEffectMode(0);
    bars_.setCaptureMode(captureMode);
    gestures_.enableFor(captureMode);
    if (captureMode == kLong) {
        showLongStartGuide();
        event("longVideoRecord");
    } else {
        showShortStartGuide();
        event("shortVideoRecord");
    }
    CapturePreviewFrame::apply(captureMode, previewView(), *view(), gestureView_.get(),
                               previous != captureMode && !previewView()->isHidden());
    if (previous != captureMode) effects_.clear(effectContext());
    LastCaptureMode::store(captureMode);
}

void VQCameraViewController::captureModeAction() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) return;
    removeAndResetSticker();
    setCaptureMode(captureMode_ == kLong ? kShort : kLong);
}

void VQCameraViewController::swipeGestureHandle(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording() || editing() || effects_.strip().isShown()) return;
    setCaptureMode(gestures_.isSwipeLeft(recognizer) ? kLong : kShort);
}

// MARK: - Recording

void VQCameraViewController::startRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    // Until the finished clip's file is handed on, a press or the start button would begin a
    // second clip on the same "video.mp4" under the form that opens for the first.
    if (outcome_.isFinishing()) return;
    effects_.chain().forgetUsage();
    dismissGuide();
    dismissCaptureModeGuide();
    // A folder that cannot be made is a start that failed, not a crash of the touch that
    // asked for it.
    const char* refused = !isDiskSpaceEnough()           ? camera::kNoSpace
                          : !RecordingsFolder::prepare() ? camera::kRecordingFailed
                                                         : nullptr;
    if (refused) return Tools::showToast(refused, view());
    readyToStartRecording();
    if (!movieWriter() || !videoCamera()) return Tools::showToast(camera::kRecordingFailed, view());
    outcome_.forgetHandOff();
    bars_.start();
    bars_.controls().apply(ClipControls::Phase::Started, captureMode_, hasTorch());
    setupFilterNeedsPasterFilter(true);
    VQBaseCameraViewController::startRecording();
    if (captureMode_ == kShort && effectMode() != CameraEffectStrip::kNone) setEffectMode(0);
}

void VQCameraViewController::pauseRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) {
        VQBaseCameraViewController::pauseRecording();
        setupFilterNeedsPasterFilter(false);
    }
    bars_.controls().apply(ClipControls::Phase::Stopped, captureMode_, hasTorch(), clipCanBeFinished());
    if (captureMode_ == kShort && !editing() && effectMode() != CameraEffectStrip::kNone) setEffectMode(0);
}

void VQCameraViewController::resumeRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::resumeRecording();
    bars_.controls().apply(ClipControls::Phase::Resumed, captureMode_, hasTorch());
    setupFilterNeedsPasterFilter(true);
    if (captureMode_ == kShort && effectMode() != CameraEffectStrip::kNone) setEffectMode(0);
}

void VQCameraViewController::endRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::endRecording();
    bars_.controls().apply(ClipControls::Phase::Stopped, captureMode_, hasTorch(), clipCanBeFinished());
}

void VQCameraViewController::cancelRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::cancelRecording();
    event("forgivePublishVideo");
    outcome_.forgetFinish();
    resetAfterClip();
}

// The screen as it is before a clip: after a cancel, a failed clip or a file that could not
// be kept.
void VQCameraViewController::resetAfterClip() {
    setDuration(0);
    bars_.reset();
    bars_.controls().apply(ClipControls::Phase::Stopped, captureMode_, hasTorch(), clipCanBeFinished());
    gestures_.waitForFirstPress(true);
    effects_.clear(effectContext());
    setEffectMode(0);
    startMotion();
}

bool VQCameraViewController::clipCanBeFinished() const {
    return hasStartRecording() && !beingRecorded() && ClipLimits(minSeconds_, maxSeconds_).longEnough(duration());
}

void VQCameraViewController::setDuration(double seconds) {
    TAVO_ASSERT_MAIN_THREAD();
    // Reports still on their way from a clip that ended count for nothing; a finishing clip's
    // count, up to the length of the whole file.
    if (!hasStartRecording() && !outcome_.isFinishing() && seconds > 0) return;
    const double before = duration();
    VQBaseCameraViewController::setDuration(seconds);
    const ClipLimits limits(minSeconds_, maxSeconds_);
    if (captureMode_ == kShort) setTopViewFinishBtnEnabled(clipCanBeFinished());
    bars_.showCount(seconds, captureMode_, limits.progress(seconds), *view(), orientation());
    if (captureMode_ == kShort && limits.reachedMax(seconds) && hasStartRecording()) return finished();
    // A clip that is filling the disk stops while its file can still be closed whole.
    if (hasStartRecording() && ClipLimits::turnedWholeSecond(before, seconds) && RecordingsFolder::isFillingUp()) {
        Tools::showToast(camera::kDiskFilled, view());
        if (limits.fullDiskStop(seconds) == ClipLimits::FullDiskStop::Finish)
            finished();
        else
            cancelRecording();
    }
}

void VQCameraViewController::finished() {
    TAVO_ASSERT_MAIN_THREAD();
    if (!hasStartRecording() || duration() < minSeconds_) return;
    dismissGuide();
    bottomView()->finishBtn()->setHidden(true);
    if (const char* usage = effects_.usageEvent(captureMode_)) event(usage);
    outcome_.beginFinish();
    endRecording();
}

void VQCameraViewController::movieRecordingCompleted() {
    outcome_.completed(movieWriter().get(), movieURL(), call(&VQCameraViewController::goToVideoEditWith),
                       [this](const char* message) { recordingFailed(message); });
}

void VQCameraViewController::movieRecordingFailedWithError(const platform::Error& error) {
    setHasStartRecording(false);
    setBeingRecorded(false);
    platform::Application::shared().setIdleTimerDisabled(false);
    recordingFailed(outcome_.failed(error));
}

void VQCameraViewController::recordingFailed(const std::string& message) {
    Tools::showToast(message, view());
    resetAfterClip();
}

void VQCameraViewController::goToVideoEditWith(const fs::path& file) {
    outcome_.handOff(file, topicId_, sharedFromThis<VQCameraViewController>(), view());
}

// MARK: - Back, alerts and closing

void VQCameraViewController::backOrCancel() {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    if (captureMode_ == kLong && hasStartRecording()) {
        pauseRecording();
        showInterruptionAlert();
        return;
    }
    if (captureMode_ == kShort && hasStartRecording()) {
        CameraAlerts::askReshoot(call(&VQCameraViewController::cancelRecording));
        return;
    }
    close(nullptr);
}

void VQCameraViewController::backOrCancel(std::function<void()> completion) {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    appEvents_.stopBecomeActive();
    close(std::move(completion));
}

void VQCameraViewController::close(std::function<void()> completion) {
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    dismissViewController(true, std::move(completion));
}

void VQCameraViewController::showInterruptionAlert() {
    if (alerts_.isShowing()) return;
    const bool keepable = ClipLimits(minSeconds_, maxSeconds_).longEnough(duration());
    if (keepable) setEditing(false);
    alerts_.showInterruption(call(&VQCameraViewController::cancelRecording),
                             keepable ? call(&VQCameraViewController::finished) : nullptr);
}

// MARK: - Application state

void VQCameraViewController::resignActive() {
    TAVO_ASSERT_MAIN_THREAD();
    setTorchMode(0);
    if (hasStartRecording()) pauseRecording();
    uninstallCamera();
}

void VQCameraViewController::becomeActive() {
    TAVO_ASSERT_MAIN_THREAD();
    // A screen under the publish form or the picker starts its camera when it shows again.
    if (!visible_) return;
    setupCamera(devicePosition());
    if (hasStartRecording() && movieWriter() && videoCamera()) {
        videoCamera()->addTarget(movieWriter());
        videoCamera()->setAudioEncodingTarget(movieWriter());
    }
    setupFilterNeedsPasterFilter(false);
    if (!hasStartRecording()) return;
    const auto& writer = movieWriter() ? movieWriter()->assetWriter() : nullptr;
    const bool writing = writer && writer->status() == platform::MovieWriter::Status::Writing;
    if (captureMode_ == kShort && writing) return;
    showInterruptionAlert();
}

// Nothing comes from the camera until it is installed again (the next appearance, the return
// to the app); the frozen picture goes with it.
void VQCameraViewController::cameraFailed(const platform::Notification& notification) {
    TAVO_ASSERT_MAIN_THREAD();
    const auto& camera = videoCamera();
    if (!camera || notification.object != camera->captureSession()) return;
    uninstallCamera();
    previewView()->setHidden(true);
    if (outcome_.isFinishing()) return;  // the finish closes the file with what came
    if (!hasStartRecording()) return Tools::showToast(camera::kRecordingFailed, view());
    if (beingRecorded()) pauseRecording();
    showInterruptionAlert();
}

// MARK: - Import

void VQCameraViewController::libraryAction() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) return;
    if (!isDiskSpaceEnough()) return Tools::showToast(camera::kNoSpace, view());
    MovieImport::presentPicker(sharedFromThis<VQCameraViewController>(), weakFromThis<VQCameraViewController>());
}

void VQCameraViewController::imagePickerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                                      const platform::Dictionary& info) {
    TAVO_ASSERT_MAIN_THREAD();
    MovieImport::dismissPicker(picker, false);
    MovieImport::importPicked(picker, info, view(), weakFromThis<VQCameraViewController>(),
                              call(&VQCameraViewController::goToVideoEditWith));
}

void VQCameraViewController::imagePickerControllerDidCancel(platform::ImagePickerController& picker) {
    TAVO_ASSERT_MAIN_THREAD();
    MovieImport::dismissPicker(picker, true);
}

void VQCameraViewController::copyVideoToCache(const fs::path& source) {
    MovieImport::copyIn(source, view(), weakFromThis<VQCameraViewController>(),
                        call(&VQCameraViewController::goToVideoEditWith));
}

// MARK: - Camera, torch, orientation

void VQCameraViewController::setupCamera(int position) {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::setupCamera(position);
    zoom_.reset();
}

void VQCameraViewController::uninstallCamera() {
    VQBaseCameraViewController::uninstallCamera();
    effects_.chain().drop();
}

void VQCameraViewController::setTorchMode(int mode) {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::setTorchMode(mode);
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
    effects_.strip().ensureView();
    setEffectMode(CameraEffectStrip::nextMode(effectMode(), captureMode_));
}

void VQCameraViewController::effectOptionsViewBarAction(EffectOptionsView&) { setEffectMode(0); }

// MARK: - Gestures

bool VQCameraViewController::shouldReceiveTouch(platform::GestureRecognizer&, const platform::Touch& touch) {
    if (editing()) return false;
    if (CameraGestures::isOnControl(touch.view())) {
        dismissCaptureModeGuide();
        return false;
    }
    return true;
}

void VQCameraViewController::longPressGestureHandle(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    switch (recognizer.state()) {
        case platform::GestureState::Began:
            dismissGuide();
            topView()->backBtn()->setEnabled(false);
            if (!hasStartRecording())
                startRecording();
            else if (!beingRecorded())
                resumeRecording();
            break;
        case platform::GestureState::Ended:
        case platform::GestureState::Cancelled:
        case platform::GestureState::Failed:
            topView()->backBtn()->setEnabled(true);
            // A clip that finished under the finger waits for its file; the release is no pause.
            if (outcome_.isFinishing()) break;
            pauseRecording();
            if (hasStartRecording()) showContinueGuide();
            gestures_.waitForFirstPress(false);
            break;
        default: break;
    }
}

void VQCameraViewController::pinchGestureHandle(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    auto& pinch = static_cast<platform::PinchGestureRecognizer&>(recognizer);
    const bool ended =
        pinch.state() == platform::GestureState::Ended || pinch.state() == platform::GestureState::Cancelled;
    const auto zoom = zoom_.pinch(pinch.scale(), ended);
    if (!zoom) return;
    effects_.chain().moveCrop(cropRegion(kLong, 0, orientation(), *zoom));
}

void VQCameraViewController::focusAction(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    const Point point = recognizer.locationInView(view().get());
    if (point.y >= bottomView()->frame().minY()) return;
    setEffectMode(0);
    showFocusBoxViewWithPoint(point);
    const auto& camera = videoCamera();
    if (recognizer.state() == platform::GestureState::Ended && camera) {
        const auto target = CameraFocusBox::cameraPoint(point, view()->frame().size, devicePosition() == kFront);
        VQCameraUtil::focusAtAdjustedPoint(target, camera->inputCamera());
    }
    effects_.sticker().hideHandles();
}

// MARK: - Hints

void VQCameraViewController::showContinueGuide() {
    hints_.showHelp(*view(), CamHelpView::kContinueHint, CameraHints::kContinueGuideKey, orientation());
}

void VQCameraViewController::showLongStartGuide() {
    hints_.showHelp(*view(), CamHelpView::kLongModeStartHint, CameraHints::kLongStartGuideKey, orientation());
}

}  // namespace tavo
