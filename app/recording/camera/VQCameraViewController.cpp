#include "app/recording/camera/VQCameraViewController.h"

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/recording/CaptureTexts.h"
#include "app/recording/VQCameraUtil.h"
#include "app/recording/camera/CapturePreviewFrame.h"
#include "app/recording/camera/ClipControls.h"
#include "app/recording/publish/VideoEditHandOff.h"
#include "app/recording/publish/VideoEditViewController.h"
#include "app/services/RecordedMovie.h"
#include "app/services/Tools.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"

namespace tavo {

namespace fs = std::filesystem;
using platform::Point;
using platform::Rect;

namespace {

constexpr int kShort = VQCaptureModeProtocol::kShortClip;
constexpr int kLong = VQCaptureModeProtocol::kLongClip;

void event(const char* name) { platform::Analytics::sharedInstance()->event(name); }

bool isControl(const std::shared_ptr<platform::View>& view) {
    for (auto v = view; v; v = v->superview())
        if (std::dynamic_pointer_cast<platform::Control>(v)) return true;
    return false;
}

}  // namespace

VQCameraViewController::VQCameraViewController()
    : appEvents_(this, {[this] { becomeActive(); }, [this] { resignActive(); },
                        [this](const platform::Notification& notification) { cameraFailed(notification); }}) {
    setTitle("拍摄");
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
    effectStrip_.attach(view(), weakFromThis<VQCameraViewController>());
    gestureView_ = platform::make<platform::View>(view()->bounds());
    view()->addSubview(gestureView_);
    initTopAndBottom();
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

CameraGestures::Action VQCameraViewController::gestureAction(Handler handler) {
    return [weak = weakFromThis<VQCameraViewController>(), handler](platform::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) (self.get()->*handler)(recognizer);
    };
}

void VQCameraViewController::addLongPressGesture() {
    gestures_.addLongPress(*gestureView_, weakFromThis<VQCameraViewController>(),
                           gestureAction(&VQCameraViewController::longPressGestureHandle));
}

void VQCameraViewController::initFocus() {
    gestures_.addFocusTap(*gestureView_, weakFromThis<VQCameraViewController>(),
                          gestureAction(&VQCameraViewController::focusAction));
}

void VQCameraViewController::addSwipeGesture() {
    gestures_.addSwipes(*gestureView_, weakFromThis<VQCameraViewController>(),
                        gestureAction(&VQCameraViewController::swipeGestureHandle));
}

void VQCameraViewController::addPinchGesture() {
    gestures_.addPinch(*gestureView_, weakFromThis<VQCameraViewController>(),
                       gestureAction(&VQCameraViewController::pinchGestureHandle));
}

void VQCameraViewController::initCaptureMode() {
    auto stored = platform::UserDefaults::standard()->object(kLastCaptureModeKey);
    setCaptureMode(stored.isNilOrNull() ? kLong : (stored.intValue() == kShort ? kShort : kLong));
}

void VQCameraViewController::viewWillAppear(bool animated) {
    VQBaseCameraViewController::viewWillAppear(animated);
    bars_.reset();
    gestures_.waitForFirstPress(true);
    filterType_ = 0;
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
    if (handedOff_) removeAndResetSticker();
    uninstallCamera();
}

// MARK: - Files and space

void VQCameraViewController::setMovieURL() { VQBaseCameraViewController::setMovieURL(RecordingsFolder::movieFile()); }

bool VQCameraViewController::isDiskSpaceEnough() const { return RecordingsFolder::hasRoomToStart(); }

fs::path VQCameraViewController::videoPathWithExtension(const std::string& extension) {
    return RecordingsFolder::freePathWithExtension(extension);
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
    if (previous != captureMode) {
        removeAndResetSticker();
        sticker_.setIndex(-1);
        filterType_ = 0;
        setupFilterNeedsPasterFilter(false);
    }
    // A setting that cannot be written keeps its value for this run; the log says why.
    static_cast<void>(platform::UserDefaults::standard()->set(kLastCaptureModeKey, captureMode));
}

void VQCameraViewController::captureModeAction() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) return;
    removeAndResetSticker();
    setCaptureMode(captureMode_ == kLong ? kShort : kLong);
}

void VQCameraViewController::swipeGestureHandle(platform::GestureRecognizer& recognizer) {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording() || editing_ || effectStrip_.isShown()) return;
    setCaptureMode(gestures_.isSwipeLeft(recognizer) ? kLong : kShort);
}

// MARK: - Recording

void VQCameraViewController::startAction() { startRecording(); }

void VQCameraViewController::startRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    // Until the finished clip's file is handed on, a press or the start button would begin a
    // second clip on the same "video.mp4" under the form that opens for the first.
    if (finishing_) return;
    chain_.forgetUsage();
    dismissGuide();
    dismissCaptureModeGuide();
    if (!isDiskSpaceEnough()) {
        Tools::showToast(kNoSpace, view());
        return;
    }
    // A folder that cannot be made is a start that failed, not a crash of the touch that
    // asked for it.
    if (!RecordingsFolder::prepare()) {
        Tools::showToast(kRecordingFailed, view());
        return;
    }
    readyToStartRecording();
    if (!movieWriter() || !videoCamera()) {
        Tools::showToast(kRecordingFailed, view());
        return;
    }
    handedOff_.reset();
    bars_.start();
    bars_.controls().apply(ClipControls::Phase::Started, captureMode_, hasTorch());
    setupFilterNeedsPasterFilter(true);
    VQBaseCameraViewController::startRecording();
    if (captureMode_ == kShort && effectStrip_.mode() != CameraEffectStrip::kNone) setEffectMode(0);
}

void VQCameraViewController::pauseRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) {
        VQBaseCameraViewController::pauseRecording();
        setupFilterNeedsPasterFilter(false);
    }
    bars_.controls().apply(ClipControls::Phase::Stopped, captureMode_, hasTorch(), clipCanBeFinished());
    if (captureMode_ == kShort && !editing_ && effectStrip_.mode() != CameraEffectStrip::kNone) setEffectMode(0);
}

void VQCameraViewController::resumeRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::resumeRecording();
    bars_.controls().apply(ClipControls::Phase::Resumed, captureMode_, hasTorch());
    setupFilterNeedsPasterFilter(true);
    if (captureMode_ == kShort && effectStrip_.mode() != CameraEffectStrip::kNone) setEffectMode(0);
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
    finishing_ = false;
    resetAfterClip();
}

// The screen as it is before a clip: after a cancel, a failed clip or a file that could not
// be kept.
void VQCameraViewController::resetAfterClip() {
    setDuration(0);
    bars_.reset();
    bars_.controls().apply(ClipControls::Phase::Stopped, captureMode_, hasTorch(), clipCanBeFinished());
    gestures_.waitForFirstPress(true);
    removeAndResetSticker();
    filterType_ = 0;
    setupFilterNeedsPasterFilter(false);
    setEffectMode(0);
    startMotion();
}

void VQCameraViewController::setTopViewFinishBtnEnabled(bool enabled) { topView()->finishBtn()->setEnabled(enabled); }

bool VQCameraViewController::clipCanBeFinished() const {
    return hasStartRecording() && !beingRecorded() && ClipLimits(minSeconds_, maxSeconds_).longEnough(duration());
}

void VQCameraViewController::setDuration(double seconds) {
    TAVO_ASSERT_MAIN_THREAD();
    // Reports still on their way from a clip that ended count for nothing; a finishing clip's
    // count, up to the length of the whole file.
    if (!hasStartRecording() && !finishing_ && seconds > 0) return;
    const double before = duration();
    VQBaseCameraViewController::setDuration(seconds);
    const ClipLimits limits(minSeconds_, maxSeconds_);
    if (captureMode_ == kShort) setTopViewFinishBtnEnabled(clipCanBeFinished());
    bars_.showCount(seconds, captureMode_, limits.progress(seconds), *view(), orientation());
    if (captureMode_ == kShort && limits.reachedMax(seconds) && hasStartRecording()) return finished();
    // A clip that is filling the disk stops while its file can still be closed whole.
    if (hasStartRecording() && ClipLimits::turnedWholeSecond(before, seconds) && RecordingsFolder::isFillingUp()) {
        Tools::showToast(kDiskFilled, view());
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
    if (captureMode_ == kLong) {
        if (chain_.filterUsed()) event("camActiveFilter");
    } else if (chain_.stickerUsed()) {
        event(chain_.filterUsed() ? "camActiveFilterAndSticker" : "camActiveSticker");
    }
    finishing_ = true;
    endRecording();
}

void VQCameraViewController::movieRecordingCompleted() {
    // The end of the chain's frames is told here too, whatever the file's state.
    const auto& writer = movieWriter() ? movieWriter()->assetWriter() : nullptr;
    if (!finishing_ || !writer || writer->status() != platform::MovieWriter::Status::Completed) return;
    finishing_ = false;
    auto moved = movieURL() ? RecordingsFolder::keepRecording(*movieURL()) : std::nullopt;
    if (!moved) {
        recordingFailed(kSaveFailed);
        return;
    }
    // The library itself refuses it when the user did not allow it; either way the form opens.
    platform::PhotoLibrary::sharedInstance()->writeVideoToSavedPhotosAlbum(*moved, [](platform::Result<fs::path>) {});
    goToVideoEditWith(*moved);
}

void VQCameraViewController::movieRecordingFailedWithError(const platform::Error& error) {
    platform::logError(RecordingsFolder::kLogArea, "the recording failed: " + error.description());
    setHasStartRecording(false);
    setBeingRecorded(false);
    finishing_ = false;
    platform::Application::shared().setIdleTimerDisabled(false);
    recordingFailed(RecordingsFolder::hasRoomToStart() ? kRecordingFailed : kDiskFilled);
}

void VQCameraViewController::recordingFailed(const std::string& message) {
    Tools::showToast(message, view());
    resetAfterClip();
}

void VQCameraViewController::goToVideoEditWith(const fs::path& file) {
    // Kept in the recordings folder by this screen, so it names a recording there.
    const auto movie = RecordedMovie::at(file.string());
    if (!movie) return Tools::showToast(kCannotUpload, view());
    handedOff_ = file;
    VideoEditHandOff::goToVideoEditWith(*movie, topicId_, sharedFromThis<VQCameraViewController>());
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

std::function<void()> VQCameraViewController::call(void (VQCameraViewController::*operation)()) {
    return [weak = weakFromThis<VQCameraViewController>(), operation] {
        if (auto self = weak.lock()) (self.get()->*operation)();
    };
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
    if (finishing_) return;  // the finish closes the file with what came
    if (!hasStartRecording()) {
        Tools::showToast(kRecordingFailed, view());
        return;
    }
    if (beingRecorded()) pauseRecording();
    showInterruptionAlert();
}

// MARK: - Import

void VQCameraViewController::libraryAction() {
    TAVO_ASSERT_MAIN_THREAD();
    if (hasStartRecording()) return;
    if (!isDiskSpaceEnough()) {
        Tools::showToast(kNoSpace, view());
        return;
    }
    MovieImport::presentPicker(sharedFromThis<VQCameraViewController>(), weakFromThis<VQCameraViewController>());
}

void VQCameraViewController::imagePickerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                                      const platform::Dictionary& info) {
    TAVO_ASSERT_MAIN_THREAD();
    MovieImport::dismissPicker(picker, false);
    MovieImport::importPicked(picker, info, view(), weakFromThis<VQCameraViewController>(), handOn());
}

void VQCameraViewController::imagePickerControllerDidCancel(platform::ImagePickerController& picker) {
    TAVO_ASSERT_MAIN_THREAD();
    MovieImport::dismissPicker(picker, true);
}

void VQCameraViewController::copyVideoToCache(const fs::path& source) {
    MovieImport::copyIn(source, view(), weakFromThis<VQCameraViewController>(), handOn());
}

std::function<void(const fs::path&)> VQCameraViewController::handOn() {
    return [weak = weakFromThis<VQCameraViewController>()](const fs::path& copy) {
        if (auto self = weak.lock()) self->goToVideoEditWith(copy);
    };
}

// MARK: - Camera, torch, orientation

void VQCameraViewController::setupCamera(int position) {
    TAVO_ASSERT_MAIN_THREAD();
    VQBaseCameraViewController::setupCamera(position);
    zoom_.reset();
}

void VQCameraViewController::uninstallCamera() {
    VQBaseCameraViewController::uninstallCamera();
    chain_.drop();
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
    if (const auto& strip = effectStrip_.view()) strip->setDirection(orientation);
    hints_.setDirection(orientation);
    bars_.rotate(orientation, editBar_.view(), duration());
}

// MARK: - The chain

void VQCameraViewController::setupFilterNeedsPasterFilter(bool needsPaster) {
    TAVO_ASSERT_MAIN_THREAD();
    const auto& camera = videoCamera();
    if (!camera) return;
    const bool burnSticker = needsPaster && sticker_.index() >= 0;
    auto picture =
        burnSticker ? sticker_.picture(effectStrip_.stickerImages(), orientation(), camera->context()) : nullptr;
    chain_.build(*camera, previewView(), movieWriter(),
                 {filterType_, burnSticker, std::move(picture),
                  cropRegion(captureMode_, platform::Screen::bounds().height(), orientation(), zoom_.zoom())});
}

// MARK: - Effect strip

void VQCameraViewController::setEffectMode(int effectMode) {
    TAVO_ASSERT_MAIN_THREAD();
    effectStrip_.setMode(effectMode, {captureMode_, hasStartRecording(), filterType_, sticker_.index(), orientation()},
                         *bottomView());
}

void VQCameraViewController::effectAction() {
    TAVO_ASSERT_MAIN_THREAD();
    dismissGuide();
    if (editing_) return;
    effectStrip_.ensureView();
    setEffectMode(CameraEffectStrip::nextMode(effectStrip_.mode(), captureMode_));
}

void VQCameraViewController::effectOptionsViewBarAction(EffectOptionsView&) { setEffectMode(0); }

void VQCameraViewController::didSelectedIndex(EffectOptionsView& strip, int index) {
    TAVO_ASSERT_MAIN_THREAD();
    if (effectStrip_.mode() != CameraEffectStrip::kStickers) {
        if (index == filterType_) return;
        filterType_ = index;
        strip.setSelectedIndex(index);
        setupFilterNeedsPasterFilter(false);
        return;
    }
    if (beingRecorded()) {
        strip.setSelectedIndex(sticker_.index());
        return;
    }
    setEditing(true);
    changeStickerWithIndex(index);
    strip.setSelectedIndex(sticker_.index());
}

// MARK: - Sticker

void VQCameraViewController::changeStickerWithIndex(int index) {
    TAVO_ASSERT_MAIN_THREAD();
    if (index == sticker_.index()) return;
    sticker_.show(index, effectStrip_.stickerImages(), *gestureView_, topView().get(),
                  weakFromThis<VQCameraViewController>());
}

void VQCameraViewController::removeAndResetSticker() {
    TAVO_ASSERT_MAIN_THREAD();
    sticker_.remove();
    effectStrip_.selectSticker(-1);
}

void VQCameraViewController::stickerViewDidClose(QuorStickerView&) { removeAndResetSticker(); }

void VQCameraViewController::setEditing(bool editing) {
    TAVO_ASSERT_MAIN_THREAD();
    if (editing == editing_) return;
    editing_ = editing;
    bars_.hideForEditing(editing, captureMode_);
    if (const auto& strip = effectStrip_.view()) strip->bar()->setHidden(editing);
    if (!editing) return editBar_.remove();
    sticker_.beginEditing();
    editBar_.show(*view(), effectStrip_.view().get(), orientation(), call(&VQCameraViewController::cancelEdit),
                  call(&VQCameraViewController::saveEdit));
}

void VQCameraViewController::cancelEdit() {
    TAVO_ASSERT_MAIN_THREAD();
    sticker_.cancelEdit(effectStrip_.stickerImages(), *gestureView_, topView().get(),
                        weakFromThis<VQCameraViewController>());
    setEditing(false);
    effectStrip_.selectSticker(sticker_.index());
}

void VQCameraViewController::saveEdit() {
    TAVO_ASSERT_MAIN_THREAD();
    sticker_.save();
    setEditing(false);
    effectStrip_.selectSticker(sticker_.index());
}

// MARK: - Gestures

bool VQCameraViewController::shouldReceiveTouch(platform::GestureRecognizer&, const platform::Touch& touch) {
    if (editing_) return false;
    if (isControl(touch.view())) {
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
            if (finishing_) break;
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
    chain_.moveCrop(cropRegion(kLong, 0, orientation(), *zoom));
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
    if (const auto& sticker = sticker_.view()) {
        sticker->hideEditingHandles();
        sticker->hideDelHandle();
    }
}

void VQCameraViewController::showFocusBoxViewWithPoint(Point point) { focusBox_.showAt(*view(), point); }

// MARK: - Hints

void VQCameraViewController::showShortStartGuide() { showCaptureModeGuide(); }

void VQCameraViewController::showCaptureModeGuide() { hints_.showCaptureModeGuide(*view(), orientation()); }

void VQCameraViewController::showContinueGuide() {
    hints_.showHelp(*view(), CamHelpView::kContinueHint, kContinueGuideKey, orientation());
}

void VQCameraViewController::showLongStartGuide() {
    hints_.showHelp(*view(), CamHelpView::kLongModeStartHint, kLongStartGuideKey, orientation());
}

void VQCameraViewController::dismissGuide() { hints_.dismissHelp(); }

void VQCameraViewController::dismissCaptureModeGuide() { hints_.dismissCaptureModeGuide(); }

}  // namespace tavo
