#include "app/recording/camera/VQCameraViewController.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <system_error>

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/recording/CaptureTexts.h"
#include "app/recording/VQCameraUtil.h"
#include "app/recording/effects/VQFilterConfig.h"
#include "app/recording/effects/VQOverlayBlendFilter.h"
#include "app/recording/publish/VideoEditHandOff.h"
#include "app/recording/publish/VideoEditViewController.h"
#include "app/services/DateFormat.h"
#include "app/services/StampedMovieFile.h"
#include "app/services/Tools.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PartFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/AlertView.h"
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
constexpr double kTopBarHeight = 80;
constexpr double kEffectStripHeight = 84;
constexpr double kFirstPress = 0.5;   // the first press of a clip
constexpr double kLaterPress = 0.05;  // continuing a paused clip reacts at once
constexpr double kPressMovement = 10;
constexpr double kModeSwitchSeconds = 0.4;
constexpr double kModeSwitchBlurAlpha = 0.6;  // a black translucent bar's darkness
constexpr double kTallScreenHeight = 500;     // points between the 480- and 568-point screens
constexpr double kMinZoom = 0.3;
constexpr const char* kLogArea = "camera";

void event(const char* name) { platform::Analytics::sharedInstance()->event(name); }

bool hintShown(const char* key) { return !platform::UserDefaults::standard()->object(key).isNilOrNull(); }

bool isControl(const std::shared_ptr<platform::View>& view) {
    for (auto v = view; v; v = v->superview())
        if (std::dynamic_pointer_cast<platform::Control>(v)) return true;
    return false;
}

fs::path recordingsFolder() { return Tools::localVideoPath(); }

}  // namespace

VQCameraViewController::VQCameraViewController() {
    setTitle("拍摄");
    auto& center = platform::NotificationCenter::defaultCenter();
    becomeActiveObservation_ = center.addObserver(this, platform::kApplicationDidBecomeActiveNotification, nullptr,
                                                  [this](const platform::Notification&) { becomeActive(); });
    resignActiveObservation_ = center.addObserver(this, platform::kApplicationWillResignActiveNotification, nullptr,
                                                  [this](const platform::Notification&) { resignActive(); });
    cameraFailureObservation_ =
        center.addObserver(this, platform::kCaptureSessionRuntimeErrorNotification, nullptr,
                           [this](const platform::Notification& notification) { cameraFailed(notification); });
}

VQCameraViewController::~VQCameraViewController() {
    uninstallCamera();
    stopMotion();
}

// MARK: - Set-up and appearance

void VQCameraViewController::viewDidLoad() {
    VQBaseCameraViewController::viewDidLoad();
    minSeconds_ = 3.0f;
    maxSeconds_ = 15.0f;
    setMovieURL();
    // What a recording or an import killed part way left in the folder will never be finished.
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Background).async([folder = recordingsFolder()] {
        platform::PartFile::removeAbandoned(folder);
    });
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
    topView_ = platform::make<CamTopView>();
    bottomView_ = platform::make<CamBottomView>();
    gestureView_->addSubview(topView_);
    gestureView_->addSubview(bottomView_);
    auto weak = weakFromThis<VQCameraViewController>();
    auto on = [weak](void (VQCameraViewController::*action)()) {
        return [weak, action](platform::Control&) {
            if (auto self = weak.lock()) (self.get()->*action)();
        };
    };
    const auto upInside = platform::ControlEventTouchUpInside;
    topView_->backBtn()->addTarget(this, on(&VQCameraViewController::backOrCancel), upInside);
    topView_->torchModeBtn()->addTarget(this, on(&VQCameraViewController::toggleTorchMode), upInside);
    topView_->cameraToggleBtn()->addTarget(this, on(&VQCameraViewController::toggleCamera), upInside);
    topView_->finishBtn()->addTarget(this, on(&VQCameraViewController::finished), upInside);
    bottomView_->finishBtn()->addTarget(this, on(&VQCameraViewController::finished), upInside);
    bottomView_->startBtn()->addTarget(this, on(&VQCameraViewController::startAction), upInside);
    bottomView_->effectBtn()->addTarget(this, on(&VQCameraViewController::effectAction), upInside);
    bottomView_->localVideoBtn()->addTarget(this, on(&VQCameraViewController::libraryAction), upInside);
    bottomView_->addTarget(this, on(&VQCameraViewController::captureModeAction));
}

template <class Recognizer>
std::shared_ptr<Recognizer> VQCameraViewController::addRecognizer(Handler handler) {
    auto recognizer = platform::make<Recognizer>();
    recognizer->addTarget([weak = weakFromThis<VQCameraViewController>(), handler](platform::GestureRecognizer& g) {
        if (auto self = weak.lock()) (self.get()->*handler)(g);
    });
    recognizer->setDelegate(weakFromThis<VQCameraViewController>());
    gestureView_->addGestureRecognizer(recognizer);
    return recognizer;
}

void VQCameraViewController::addLongPressGesture() {
    longPress_ = addRecognizer<platform::LongPressGestureRecognizer>(&VQCameraViewController::longPressGestureHandle);
    longPress_->minimumPressDuration = kFirstPress;
    longPress_->allowableMovement = kPressMovement;
}

void VQCameraViewController::initFocus() {
    focusTap_ = addRecognizer<platform::TapGestureRecognizer>(&VQCameraViewController::focusAction);
}

void VQCameraViewController::addSwipeGesture() {
    swipeLeft_ = addRecognizer<platform::SwipeGestureRecognizer>(&VQCameraViewController::swipeGestureHandle);
    swipeLeft_->direction = platform::SwipeDirectionLeft;
    swipeRight_ = addRecognizer<platform::SwipeGestureRecognizer>(&VQCameraViewController::swipeGestureHandle);
    swipeRight_->direction = platform::SwipeDirectionRight;
}

void VQCameraViewController::addPinchGesture() {
    pinch_ = addRecognizer<platform::PinchGestureRecognizer>(&VQCameraViewController::pinchGestureHandle);
}

void VQCameraViewController::initCaptureMode() {
    auto stored = platform::UserDefaults::standard()->object(kLastCaptureModeKey);
    setCaptureMode(stored.isNilOrNull() ? kLong : (stored.intValue() == kShort ? kShort : kLong));
}

void VQCameraViewController::viewWillAppear(bool animated) {
    VQBaseCameraViewController::viewWillAppear(animated);
    topView_->reset();
    bottomView_->reset();
    longPress_->minimumPressDuration = kFirstPress;
    filterType_ = 0;
    removeAndResetSticker();
    setEffectMode(0);
    if (durationTipView_) durationTipView_->removeFromSuperview();
}

void VQCameraViewController::viewDidAppear(bool animated) {
    VQBaseCameraViewController::viewDidAppear(animated);
    visible_ = true;
    platform::Application::shared().setIdleTimerDisabled(true);
    setupFilterNeedsPasterFilter(false);
    showFocusBoxViewWithPoint(view()->bounds().center());
    if (const auto& camera = videoCamera()) VQCameraUtil::focusAtAdjustedPoint({0.5, 0.5}, camera->inputCamera());
    topView_->torchModeBtn()->setHidden(!(devicePosition() == kBack && hasTorch()));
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

void VQCameraViewController::setMovieURL() { VQBaseCameraViewController::setMovieURL(recordingsFolder() / kMovieName); }

bool VQCameraViewController::isDiskSpaceEnough() const { return Tools::availableDiskSpaceSize() > kReservedBytes; }

fs::path VQCameraViewController::videoPathWithExtension(const std::string& extension) {
    return StampedMovieFile::freePath(recordingsFolder(), DateFormat::stringForYyyymmddhhmmss(platform::Date::now()),
                                      extension);
}

std::optional<fs::path> VQCameraViewController::moveRecording() {
    if (!movieURL()) return std::nullopt;
    auto kept = StampedMovieFile::keep(*movieURL(), recordingsFolder(),
                                       DateFormat::stringForYyyymmddhhmmss(platform::Date::now()), "mp4");
    if (!kept.ok()) {
        platform::logError(kLogArea, "could not keep the recording: " + kept.error().message);
        return std::nullopt;
    }
    return *kept;
}

// MARK: - Capture modes

void VQCameraViewController::setCaptureMode(int captureMode) {
    const int previous = captureMode_;
    captureMode_ = captureMode;
    dismissGuide();
    dismissCaptureModeGuide();
    setEffectMode(0);
    topView_->setCaptureMode(captureMode);
    bottomView_->setCaptureMode(captureMode);
    const bool longClip = captureMode == kLong;
    longPress_->setEnabled(!longClip);
    focusTap_->setEnabled(longClip);
    pinch_->setEnabled(longClip);
    if (longClip) {
        showLongStartGuide();
        event("longVideoRecord");
    } else {
        showShortStartGuide();
        event("shortVideoRecord");
    }
    applyPreviewFrame(previous != captureMode && !previewView()->isHidden());
    if (previous != captureMode) {
        removeAndResetSticker();
        stickerIndex_ = -1;
        filterType_ = 0;
        setupFilterNeedsPasterFilter(false);
    }
    // A setting that cannot be written keeps its value for this run; the log says why.
    static_cast<void>(platform::UserDefaults::standard()->set(kLastCaptureModeKey, captureMode));
}

void VQCameraViewController::applyPreviewFrame(bool animated) {
    const Rect screen = platform::Screen::bounds();
    const Rect frame = captureMode_ == kLong ? Rect{0, 0, screen.width(), screen.height()}
                                             : Rect{0, kTopBarHeight, screen.width(), screen.width()};
    if (!animated) {
        previewView()->setFrame(frame);
        return;
    }
    // A clear cover holding a translucent black bar (a blur) hides the picture's jump while
    // the preview takes its new shape.
    auto cover = platform::make<platform::View>(view()->bounds());
    cover->setClipsToBounds(true);
    cover->setUserInteractionEnabled(false);
    cover->setBackgroundColor(platform::Color::clear());
    auto blur = platform::make<platform::View>(cover->bounds());
    blur->setBackgroundColor(platform::Color::rgb(0, 0, 0, kModeSwitchBlurAlpha));
    cover->addSubview(blur);
    view()->insertSubviewBelow(cover, gestureView_.get());
    auto preview = previewView();
    platform::View::animate(
        kModeSwitchSeconds, [preview, frame] { preview->setFrame(frame); },
        [cover](bool) {
            platform::View::animate(
                0.1,
                [cover] {
                    cover->setAlpha(0);
                    cover->setTransform(platform::AffineTransform::scale(1.2, 1.2));
                },
                [cover](bool) { cover->removeFromSuperview(); });
        });
}

void VQCameraViewController::captureModeAction() {
    if (hasStartRecording()) return;
    removeAndResetSticker();
    setCaptureMode(captureMode_ == kLong ? kShort : kLong);
}

void VQCameraViewController::swipeGestureHandle(platform::GestureRecognizer& recognizer) {
    if (hasStartRecording() || editing_ || (effectOptionsView_ && !effectOptionsView_->isHidden())) return;
    setCaptureMode(&recognizer == swipeLeft_.get() ? kLong : kShort);
}

// MARK: - Recording

void VQCameraViewController::startAction() { startRecording(); }

void VQCameraViewController::startRecording() {
    // Until the finished clip's file is handed on, a press or the start button would begin a
    // second clip on the same "video.mp4" under the form that opens for the first.
    if (finishing_) return;
    filterUsed_ = false;
    stickerUsed_ = false;
    dismissGuide();
    dismissCaptureModeGuide();
    if (!isDiskSpaceEnough()) {
        Tools::showToast(kNoSpace, view());
        return;
    }
    // A folder that cannot be made (a file in its place, a read-only library) is a start
    // that failed, not a crash of the touch that asked for it.
    std::error_code folderError;
    fs::create_directories(recordingsFolder(), folderError);
    if (folderError) {
        platform::logError(kLogArea, "no recordings folder: " + folderError.message());
        Tools::showToast(kRecordingFailed, view());
        return;
    }
    readyToStartRecording();
    if (!movieWriter() || !videoCamera()) {
        Tools::showToast(kRecordingFailed, view());
        return;
    }
    handedOff_.reset();
    topView_->start();
    bottomView_->start();
    setTopViewFinishBtnEnabled(false);
    showTorchButton(true);
    topView_->cameraToggleBtn()->setHidden(true);
    bottomView_->effectBtn()->setEnabled(captureMode_ == kLong);
    setupFilterNeedsPasterFilter(true);
    VQBaseCameraViewController::startRecording();
    if (captureMode_ == kShort && effectMode_ != 0) setEffectMode(0);
}

void VQCameraViewController::pauseRecording() {
    if (hasStartRecording()) {
        VQBaseCameraViewController::pauseRecording();
        setupFilterNeedsPasterFilter(false);
    }
    setTopViewFinishBtnEnabled(clipCanBeFinished());
    showTorchButton(false);
    topView_->cameraToggleBtn()->setHidden(false);
    bottomView_->effectBtn()->setEnabled(true);
    if (captureMode_ == kShort && !editing_ && effectMode_ != 0) setEffectMode(0);
}

void VQCameraViewController::resumeRecording() {
    VQBaseCameraViewController::resumeRecording();
    setTopViewFinishBtnEnabled(false);
    showTorchButton(true);
    topView_->cameraToggleBtn()->setHidden(true);
    bottomView_->effectBtn()->setEnabled(false);
    setupFilterNeedsPasterFilter(true);
    if (captureMode_ == kShort && effectMode_ != 0) setEffectMode(0);
}

void VQCameraViewController::endRecording() {
    VQBaseCameraViewController::endRecording();
    setTopViewFinishBtnEnabled(clipCanBeFinished());
    showTorchButton(false);
    topView_->cameraToggleBtn()->setHidden(false);
    bottomView_->effectBtn()->setEnabled(true);
}

void VQCameraViewController::cancelRecording() {
    VQBaseCameraViewController::cancelRecording();
    event("forgivePublishVideo");
    finishing_ = false;
    resetAfterClip();
}

// The screen as it is before a clip: after a cancel, a failed clip or a file that could not
// be kept.
void VQCameraViewController::resetAfterClip() {
    setDuration(0);
    if (durationTipView_) durationTipView_->removeFromSuperview();
    topView_->cameraToggleBtn()->setHidden(false);
    bottomView_->effectBtn()->setEnabled(true);
    topView_->reset();
    bottomView_->reset();
    showTorchButton(false);
    longPress_->minimumPressDuration = kFirstPress;
    removeAndResetSticker();
    filterType_ = 0;
    setupFilterNeedsPasterFilter(false);
    setEffectMode(0);
    startMotion();
}

void VQCameraViewController::setTopViewFinishBtnEnabled(bool enabled) { topView_->finishBtn()->setEnabled(enabled); }

bool VQCameraViewController::clipCanBeFinished() const {
    return hasStartRecording() && !beingRecorded() && duration() >= minSeconds_;
}

void VQCameraViewController::showTorchButton(bool hiddenWhileRecordingShort) {
    const bool hide = !hasTorch() || (hiddenWhileRecordingShort && captureMode_ == kShort);
    topView_->torchModeBtn()->setHidden(hide);
}

void VQCameraViewController::setDuration(double seconds) {
    // Reports still on their way from a clip that ended count for nothing; a finishing clip's
    // count, up to the length of the whole file.
    if (!hasStartRecording() && !finishing_ && seconds > 0) return;
    const int wholeBefore = static_cast<int>(duration());
    VQBaseCameraViewController::setDuration(seconds);
    const int whole = static_cast<int>(seconds);
    if (captureMode_ == kLong) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
        topView_->timeLabel()->setText(text);
    } else {
        setTopViewFinishBtnEnabled(clipCanBeFinished());
        topView_->setProgress(static_cast<float>(seconds / maxSeconds_));
        if (!durationTipView_) durationTipView_ = platform::make<DurationTipView>();
        if (!durationTipView_->superview() && seconds > 0) view()->addSubview(durationTipView_);
        durationTipView_->setDuration(static_cast<float>(seconds), orientation());
        if (whole >= static_cast<int>(maxSeconds_) && hasStartRecording()) {
            finished();
            return;
        }
    }
    // A clip that is filling the disk stops while its file can still be closed whole.
    if (hasStartRecording() && whole != wholeBefore && Tools::availableDiskSpaceSize() < kStopBelowBytes) {
        Tools::showToast(kDiskFilled, view());
        if (seconds >= minSeconds_)
            finished();
        else
            cancelRecording();
    }
}

void VQCameraViewController::finished() {
    if (!hasStartRecording() || duration() < minSeconds_) return;
    dismissGuide();
    bottomView_->finishBtn()->setHidden(true);
    if (captureMode_ == kLong) {
        if (filterUsed_) event("camActiveFilter");
    } else if (stickerUsed_) {
        event(filterUsed_ ? "camActiveFilterAndSticker" : "camActiveSticker");
    }
    finishing_ = true;
    endRecording();
}

void VQCameraViewController::movieRecordingCompleted() {
    // The end of the chain's frames is told here too, whatever the file's state.
    const auto& writer = movieWriter() ? movieWriter()->assetWriter() : nullptr;
    if (!finishing_ || !writer || writer->status() != platform::MovieWriter::Status::Completed) return;
    finishing_ = false;
    auto moved = moveRecording();
    if (!moved) {
        recordingFailed(kSaveFailed);
        return;
    }
    // The library itself refuses it when the user did not allow it; either way the form opens.
    platform::PhotoLibrary::sharedInstance()->writeVideoToSavedPhotosAlbum(*moved, [](platform::Result<fs::path>) {});
    goToVideoEditWith(*moved);
}

void VQCameraViewController::movieRecordingFailedWithError(const platform::Error& error) {
    platform::logError(kLogArea, "the recording failed: " + error.description());
    setHasStartRecording(false);
    setBeingRecorded(false);
    finishing_ = false;
    platform::Application::shared().setIdleTimerDisabled(false);
    recordingFailed(Tools::availableDiskSpaceSize() <= kReservedBytes ? kDiskFilled : kRecordingFailed);
}

void VQCameraViewController::recordingFailed(const std::string& message) {
    Tools::showToast(message, view());
    resetAfterClip();
}

void VQCameraViewController::goToVideoEditWith(const fs::path& file) {
    handedOff_ = file;
    VideoEditHandOff::goToVideoEditWith(VideoEditViewController::urlForAddress(file.string()), topicId_,
                                        sharedFromThis<VQCameraViewController>());
}

// MARK: - Back, alerts and closing

void VQCameraViewController::backOrCancel() {
    dismissGuide();
    if (captureMode_ == kLong && hasStartRecording()) {
        pauseRecording();
        showInterruptionAlert();
        return;
    }
    if (captureMode_ == kShort && hasStartRecording()) {
        auto alert = platform::make<platform::AlertView>("", kReshootQuestion);
        auto weak = weakFromThis<VQCameraViewController>();
        alert->setCancelButtonTitle(kConfirm, [weak] {
            if (auto self = weak.lock()) self->cancelRecording();
        });
        alert->addButtonWithTitle(kCancel);
        alert->show();
        return;
    }
    close(nullptr);
}

void VQCameraViewController::backOrCancel(std::function<void()> completion) {
    dismissGuide();
    becomeActiveObservation_.cancel();
    close(std::move(completion));
}

void VQCameraViewController::close(std::function<void()> completion) {
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    dismissViewController(true, std::move(completion));
}

void VQCameraViewController::showInterruptionAlert() {
    if (alertShowing_) return;
    alertShowing_ = true;
    auto weak = weakFromThis<VQCameraViewController>();
    auto alert = platform::make<platform::AlertView>("", kInterrupted);
    alert->setCancelButtonTitle(kReshoot, [weak] {
        if (auto self = weak.lock()) {
            self->alertShowing_ = false;
            self->cancelRecording();
        }
    });
    if (duration() >= minSeconds_) {
        setEditing(false);
        alert->addButtonWithTitle(kEditAndUpload, [weak] {
            if (auto self = weak.lock()) {
                self->alertShowing_ = false;
                self->finished();
            }
        });
    }
    alert->show();
}

// MARK: - Application state

void VQCameraViewController::resignActive() {
    setTorchMode(0);
    if (hasStartRecording()) pauseRecording();
    uninstallCamera();
}

void VQCameraViewController::becomeActive() {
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
    if (hasStartRecording()) return;
    if (!isDiskSpaceEnough()) {
        Tools::showToast(kNoSpace, view());
        return;
    }
    const auto status = platform::PhotoLibrary::sharedInstance()->authorizationStatus();
    if (status == platform::PhotoAuthorization::Restricted || status == platform::PhotoAuthorization::Denied) {
        auto alert = platform::make<platform::AlertView>(kLibraryRefusedTitle, kLibraryRefused);
        alert->setCancelButtonTitle(kLibraryRefusedOk);
        alert->show();
        return;
    }
    event("localVideoButtonPressed");
    auto picker = platform::make<platform::ImagePickerController>();
    picker->setSourceType(platform::ImagePickerSourceType::PhotoLibrary);
    picker->setMediaTypes(platform::kImagePickerMediaTypeMovie);
    picker->setVideoQuality(platform::ImagePickerQuality::Size640x480);
    picker->setDelegate(weakFromThis<VQCameraViewController>());
    if (auto app = AppContext::shared(); app && app->stack())
        app->presentOnStack(picker, sharedFromThis<VQCameraViewController>());
    else
        presentViewController(picker, true);
}

void VQCameraViewController::imagePickerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                                      const platform::Dictionary& info) {
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    picker.dismissViewController(false);
    if (picker.sourceType() != platform::ImagePickerSourceType::PhotoLibrary) return;
    const auto* url = info.find(platform::kImagePickerMediaURL);
    auto path = url ? VideoEditViewController::filePathOfUrl(url->stringValue()) : std::nullopt;
    if (!path) {
        Tools::showToast(kCannotUpload, view());
        return;
    }
    copyVideoToCache(*path);
}

void VQCameraViewController::imagePickerControllerDidCancel(platform::ImagePickerController& picker) {
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    picker.dismissViewController(true);
}

// The copy runs off the main thread into a hidden file that gets its name only when whole,
// so a movie of any size neither stalls the screen nor leaves half a file under a real name.
void VQCameraViewController::copyVideoToCache(const fs::path& source) {
    std::error_code error;
    const auto size = fs::file_size(source, error);
    if (error) {
        platform::logError(kLogArea, "copy file error!");
        Tools::showToast(kImportFailed, view());
        return;
    }
    if (Tools::availableDiskSpaceSize() <= kReservedBytes + static_cast<double>(size)) {
        Tools::showToast(kNoSpace, view());
        return;
    }
    const fs::path folder = recordingsFolder();
    fs::create_directories(folder, error);
    const std::string stamp = DateFormat::stringForYyyymmddhhmmss(platform::Date::now());
    auto weak = weakFromThis<VQCameraViewController>();
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Default).async([weak, source, folder, stamp] {
        auto kept = StampedMovieFile::copyIn(source, folder, stamp);
        platform::RunLoop::main().post([weak, kept = std::move(kept)] {
            auto self = weak.lock();
            if (!self) {  // nobody is left to open the form with it
                std::error_code ignored;
                if (kept.ok()) fs::remove(*kept, ignored);
                return;
            }
            if (!kept.ok()) {
                platform::logError(kLogArea, "copy file error!");
                Tools::showToast(kImportFailed, self->view());
                return;
            }
            self->goToVideoEditWith(*kept);
        });
    });
}

// MARK: - Camera, torch, orientation

void VQCameraViewController::setupCamera(int position) {
    VQBaseCameraViewController::setupCamera(position);
    zoom_ = 1.0;
}

void VQCameraViewController::uninstallCamera() {
    VQBaseCameraViewController::uninstallCamera();
    if (filterGroup_) filterGroup_->removeAllTargets();
    filterGroup_.reset();
    cropFilter_.reset();
    stickerPicture_.reset();
}

void VQCameraViewController::setTorchMode(int mode) {
    VQBaseCameraViewController::setTorchMode(mode);
    if (topView_) topView_->setTorchMode(mode == 1);
}

void VQCameraViewController::toggleTorchMode() {
    event("camFlashClick");
    setTorchMode(torchMode() == 0 ? 1 : 0);
}

void VQCameraViewController::toggleCamera() {
    event("camBeforeAndAfterChange");
    if (torchMode() == 1 && devicePosition() == kBack) {
        setTorchMode(0);
        torchRestore_ = true;
    }
    toggleCameraPosition();
    if (hasTorch() && torchRestore_) {
        toggleTorchMode();
        torchRestore_ = false;
    } else if (!hasTorch() && torchMode() == 1) {
        toggleTorchMode();
        torchRestore_ = true;
    }
    topView_->torchModeBtn()->setHidden(!hasTorch());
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
    if (effectOptionsView_) effectOptionsView_->setDirection(orientation);
    if (helpView_) helpView_->setDirection(orientation);
    if (guideView_) guideView_->setDirection(orientation);
    auto top = topView_;
    auto bottom = bottomView_;
    auto edit = editBottomView_;
    platform::View::animate(0.1, [top, bottom, edit, orientation] {
        if (top) top->rotateToOrientation(orientation);
        if (bottom) bottom->rotateToOrientation(orientation);
        if (edit) edit->rotateToOrientation(orientation);
    });
    if (duration() > 0 && durationTipView_) durationTipView_->setDuration(static_cast<float>(duration()), orientation);
}

// MARK: - The chain

platform::CropRegion VQCameraViewController::cropRegion(int captureMode, double screenHeight, int orientation,
                                                        double zoom) {
    if (captureMode == kLong) {
        const float z = static_cast<float>(zoom);
        return {(1 - z) / 2, (1 - z) / 2, z, z};
    }
    const bool sideways = orientation == kSidewaysXDown || orientation == kSidewaysXUp;
    if (screenHeight > kTallScreenHeight) {
        if (orientation == kSidewaysXDown) return {0.295775f, 0.1244135f, 0.56338f, 0.751173f};
        if (orientation == kSidewaysXUp) return {0.140845f, 0.1244135f, 0.56338f, 0.751173f};
        return {0.1244135f, 0.140845f, 0.751173f, 0.56338f};
    }
    // The square the preview shows on the short screen, square in pixels as well, so the
    // movie's 480x480 frames keep the picture's shape.
    if (sideways) return {0.1666667f, 0.0555555f, 0.6666667f, 0.888889f};
    return {0.0555555f, 0.1666667f, 0.888889f, 0.6666667f};
}

std::shared_ptr<VQPicture> VQCameraViewController::makeStickerPicture() const {
    if (!stickerView_ || stickerIndex_ < 0) return nullptr;
    const auto& images = const_cast<VQCameraViewController*>(this)->stickerImages();
    if (stickerIndex_ >= static_cast<int>(images.size())) return nullptr;
    const Point c = stickerView_->center();
    const auto content = stickerView_->contentView() ? stickerView_->contentView()->frame().size : platform::Size{};
    const auto& t = stickerView_->transform();
    double angle = std::acos(std::clamp(t.a, -1.0, 1.0));
    if (t.b < 0) angle = -angle;
    const Rect screen = platform::Screen::bounds();
    const double w = screen.width(), h = screen.height();
    Point center = c;
    platform::Size background{w, h};
    if (orientation() == kSidewaysXDown) {
        center = {h - c.y, c.x};
        angle += std::numbers::pi / 2;
        background = {h, w};
    } else if (orientation() == kSidewaysXUp) {
        center = {c.y, w - c.x};
        angle -= std::numbers::pi / 2;
        background = {h, w};
    }
    auto picture = VQPicture::make(images[stickerIndex_], center, angle, content, background, videoCamera()->context());
    return picture ? *picture : nullptr;
}

void VQCameraViewController::setupFilterNeedsPasterFilter(bool needsPaster) {
    const auto& camera = videoCamera();
    if (!camera) return;
    camera->removeAllTargets();
    if (filterGroup_) {
        filterGroup_->removeTarget(previewView());
        if (movieWriter()) filterGroup_->removeTarget(movieWriter());
        filterGroup_.reset();
    }
    auto context = camera->context();
    auto group = std::make_shared<platform::FilterGroup>(context);
    auto stages = VQFilterConfig::filterWithType(filterType_);
    if (!stages || stages->empty()) stages = VQFilterConfig::filterWithType(0);
    if (!stages || stages->empty()) return;
    if (filterType_ != 0) filterUsed_ = true;
    stickerPicture_.reset();
    if (needsPaster && stickerIndex_ >= 0) {
        stickerUsed_ = true;
        // A sticker that cannot be drawn leaves the blend out rather than holding every frame.
        auto picture = makeStickerPicture();
        auto blend = platform::Filter::make<VQOverlayBlendFilter>(context);
        if (picture && blend) {
            stages->back().addTarget(platform::ChainStage(*blend));
            stages->push_back(platform::ChainStage(*blend));
            picture->addTarget(*blend);
            picture->processImage();
            stickerPicture_ = picture;
        }
    }
    auto crop = platform::Filter::make<platform::CropFilter>(
        context, cropRegion(captureMode_, platform::Screen::bounds().height(), orientation(), zoom_));
    if (!crop) return;
    cropFilter_ = *crop;
    stages->back().addTarget(platform::ChainStage(cropFilter_));
    stages->push_back(platform::ChainStage(cropFilter_));
    for (const auto& stage : *stages) group->addFilter(stage.output);
    group->setInitialFilters({stages->front().input});
    group->setTerminalFilter(cropFilter_);
    camera->addTarget(group);
    group->addTarget(previewView());
    // The writer of the clip being prepared or recorded; a finished or failed one takes nothing.
    if (const auto& writer = movieWriter(); writer && writer->assetWriter()) {
        const auto status = writer->assetWriter()->status();
        if (status == platform::MovieWriter::Status::Unknown || status == platform::MovieWriter::Status::Writing)
            group->addTarget(writer);
    }
    filterGroup_ = std::move(group);
}

// MARK: - Effect strip

void VQCameraViewController::ensureEffectOptionsView() {
    if (effectOptionsView_) return;
    const double height = platform::Screen::bounds().height();
    effectOptionsView_ =
        platform::make<EffectOptionsView>(Rect{0, height - 80 - kEffectStripHeight, 320, kEffectStripHeight});
    effectOptionsView_->setDelegate(weakFromThis<VQCameraViewController>());
    effectOptionsView_->setHidden(true);
    view()->addSubview(effectOptionsView_);
}

const std::vector<std::shared_ptr<platform::Image>>& VQCameraViewController::stickerImages() {
    if (stickerImages_.empty()) stickerImages_ = VQFilterConfig::defaultImageOfPasters();
    return stickerImages_;
}

void VQCameraViewController::setEffectMode(int effectMode) {
    effectMode_ = effectMode;
    const auto& button = bottomView_->effectBtn();
    auto images = [&button](const char* normal, const char* pressed) {
        button->setImage(platform::imageNamed(normal), platform::ControlStateNormal);
        button->setImage(platform::imageNamed(pressed), platform::ControlStateHighlighted);
    };
    if (effectMode == 2) {
        images("shooting_btn_filter_normal", "shooting_btn_filter_press");
        ensureEffectOptionsView();
        effectOptionsView_->setHidden(false);
        bottomView_->setCaptureModeButtonHidden(true);
        effectOptionsView_->setImages(stickerImages());
        effectOptionsView_->setSelectedIndex(stickerIndex_);
        effectOptionsView_->setContentOffsetBySelectedIndex();
    } else if (effectMode == 1) {
        if (captureMode_ == kLong)
            images("shooting_btn_filter_select", "shooting_btn_filter_select");
        else
            images("shooting_btn_stickers_normal", "shooting_btn_stickers_press");
        ensureEffectOptionsView();
        effectOptionsView_->setHidden(false);
        bottomView_->setCaptureModeButtonHidden(true);
        effectOptionsView_->setImages(VQFilterConfig::iconOfFilters());
        effectOptionsView_->setSelectedIndex(filterType_);
        effectOptionsView_->setContentOffsetBySelectedIndex();
    } else {
        if (captureMode_ == kLong)
            images("shooting_btn_filter_normal", "shooting_btn_filter_press");
        else
            images("shooting_btn_stickers_normal", "shooting_btn_stickers_press");
        if (effectOptionsView_) effectOptionsView_->setHidden(true);
        bottomView_->setCaptureModeButtonHidden(hasStartRecording());
    }
    if (effectOptionsView_) effectOptionsView_->setDirection(orientation());
}

void VQCameraViewController::effectAction() {
    dismissGuide();
    if (editing_) return;
    ensureEffectOptionsView();
    int next;
    if (captureMode_ == kLong)
        next = effectMode_ == 0 ? 1 : 0;
    else
        next = effectMode_ == 2 ? 1 : 2;
    setEffectMode(next);
}

void VQCameraViewController::effectOptionsViewBarAction(EffectOptionsView&) { setEffectMode(0); }

void VQCameraViewController::didSelectedIndex(EffectOptionsView& strip, int index) {
    if (effectMode_ != 2) {
        if (index == filterType_) return;
        filterType_ = index;
        strip.setSelectedIndex(index);
        setupFilterNeedsPasterFilter(false);
        return;
    }
    if (beingRecorded()) {
        strip.setSelectedIndex(stickerIndex_);
        return;
    }
    setEditing(true);
    changeStickerWithIndex(index);
    strip.setSelectedIndex(stickerIndex_);
}

// MARK: - Sticker

void VQCameraViewController::changeStickerWithIndex(int index) {
    if (index == stickerIndex_) return;
    stickerIndex_ = index;
    if (index < 0) return;
    const auto& images = stickerImages();
    if (index >= static_cast<int>(images.size())) return;
    if (!stickerView_) {
        stickerView_ = platform::make<QuorStickerView>(Rect{70, 150, 180, 180});
        stickerView_->setDelegate(weakFromThis<VQCameraViewController>());
        stickerView_->showEditingHandles();
        stickerView_->setContentView(platform::make<platform::ImageView>(stickerView_->bounds()));
    }
    gestureView_->insertSubviewBelow(stickerView_, topView_.get());
    if (auto content = std::dynamic_pointer_cast<platform::ImageView>(stickerView_->contentView()))
        content->setImage(images[index]);
}

void VQCameraViewController::removeAndResetSticker() {
    if (stickerView_) stickerView_->removeFromSuperview();
    stickerView_.reset();
    stickerIndex_ = -1;
    if (effectMode_ == 2 && effectOptionsView_) effectOptionsView_->setSelectedIndex(-1);
}

void VQCameraViewController::stickerViewDidClose(QuorStickerView&) { removeAndResetSticker(); }

void VQCameraViewController::setEditing(bool editing) {
    if (editing == editing_) return;
    editing_ = editing;
    if (durationTipView_) durationTipView_->setHidden(editing);
    topView_->backBtn()->setHidden(editing);
    topView_->finishBtn()->setHidden(editing || captureMode_ == kLong);
    bottomView_->setHidden(editing);
    if (effectOptionsView_) effectOptionsView_->bar()->setHidden(editing);
    if (!editing) {
        if (editBottomView_) editBottomView_->removeFromSuperview();
        editBottomView_.reset();
        return;
    }
    PasterInfo info;
    info.setIndex(stickerIndex_);
    if (stickerView_) {
        info.setSize(stickerView_->bounds().size);
        info.setCencer(stickerView_->center());
        info.setTransform(stickerView_->transform());
    } else {
        info.setTransform({0, 0, 0, 0, 0, 0});
    }
    pasterInfo_ = info;
    if (stickerView_) {
        stickerView_->setCanEdit(true);
        stickerView_->showDelHandle();
        stickerView_->showEditingHandles();
    }
    if (!editBottomView_) {
        editBottomView_ = platform::make<EditBottomView>();
        auto weak = weakFromThis<VQCameraViewController>();
        editBottomView_->cancelBtn()->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->cancelEdit();
            },
            platform::ControlEventTouchUpInside);
        editBottomView_->saveBtn()->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->saveEdit();
            },
            platform::ControlEventTouchUpInside);
        editBottomView_->rotateToOrientation(orientation());
    }
    if (effectOptionsView_)
        view()->insertSubviewBelow(editBottomView_, effectOptionsView_.get());
    else
        view()->addSubview(editBottomView_);
}

void VQCameraViewController::cancelEdit() {
    const PasterInfo saved = pasterInfo_.value_or(PasterInfo{});
    if (saved.index() < 0) {
        if (stickerView_) stickerView_->removeFromSuperview();
        stickerView_.reset();
        stickerIndex_ = saved.index();
    } else {
        // A sticker closed by its handle while editing comes back where it was.
        if (!stickerView_) stickerIndex_ = -1;
        changeStickerWithIndex(saved.index());
        if (stickerView_) {
            stickerView_->setTransform(platform::AffineTransform::identity());
            stickerView_->setFrame({0, 0, saved.size().width, saved.size().height});
            stickerView_->setCenter(saved.cencer());
            stickerView_->setTransform(saved.transform());
            stickerView_->setCanEdit(false);
        }
    }
    setEditing(false);
    if (effectMode_ == 2 && effectOptionsView_) effectOptionsView_->setSelectedIndex(stickerIndex_);
}

void VQCameraViewController::saveEdit() {
    if (stickerIndex_ < 0) {
        if (stickerView_) stickerView_->removeFromSuperview();
        stickerView_.reset();
    } else if (stickerView_) {
        PasterInfo info;
        info.setIndex(stickerIndex_);
        info.setSize(stickerView_->bounds().size);
        info.setCencer(stickerView_->center());
        info.setTransform(stickerView_->transform());
        pasterInfo_ = info;
        stickerView_->setCanEdit(false);
    }
    setEditing(false);
    if (effectMode_ == 2 && effectOptionsView_) effectOptionsView_->setSelectedIndex(stickerIndex_);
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
    switch (recognizer.state()) {
        case platform::GestureState::Began:
            dismissGuide();
            topView_->backBtn()->setEnabled(false);
            if (!hasStartRecording())
                startRecording();
            else if (!beingRecorded())
                resumeRecording();
            break;
        case platform::GestureState::Ended:
        case platform::GestureState::Cancelled:
        case platform::GestureState::Failed:
            topView_->backBtn()->setEnabled(true);
            // A clip that finished under the finger waits for its file; the release is no pause.
            if (finishing_) break;
            pauseRecording();
            if (hasStartRecording()) showContinueGuide();
            longPress_->minimumPressDuration = kLaterPress;
            break;
        default: break;
    }
}

void VQCameraViewController::pinchGestureHandle(platform::GestureRecognizer& recognizer) {
    auto& pinch = static_cast<platform::PinchGestureRecognizer&>(recognizer);
    if (pinch.scale() <= 0) return;
    const double candidate = zoom_ / pinch.scale();
    const bool ended =
        pinch.state() == platform::GestureState::Ended || pinch.state() == platform::GestureState::Cancelled;
    if (candidate >= 1.0 || candidate < kMinZoom) {
        if (ended) zoom_ = candidate >= 1.0 ? 1.0 : kMinZoom;
        return;
    }
    if (cropFilter_) cropFilter_->setCropRegion(cropRegion(kLong, 0, orientation(), candidate));
    char line[48];
    std::snprintf(line, sizeof line, ">>>> %lf, ", candidate);
    platform::logInfo(kLogArea, line);
    if (ended) zoom_ = candidate;
}

void VQCameraViewController::focusAction(platform::GestureRecognizer& recognizer) {
    dismissGuide();
    const Point point = recognizer.locationInView(view().get());
    if (point.y >= bottomView_->frame().minY()) return;
    setEffectMode(0);
    showFocusBoxViewWithPoint(point);
    if (recognizer.state() == platform::GestureState::Ended) {
        const platform::Size size = view()->frame().size;
        const double x = devicePosition() == kFront ? size.width - point.x : point.x;
        if (const auto& camera = videoCamera())
            VQCameraUtil::focusAtAdjustedPoint({point.y / size.height, 1 - x / size.width}, camera->inputCamera());
    }
    if (stickerView_) {
        stickerView_->hideEditingHandles();
        stickerView_->hideDelHandle();
    }
}

void VQCameraViewController::showFocusBoxViewWithPoint(Point point) {
    if (!focusBox_) {
        focusBox_ = platform::make<platform::ImageView>(Rect{0, 0, 160, 160});
        focusBox_->setImage(platform::imageNamed("shooting_focus"));
        focusBox_->setTag(kFocusBoxTag);
        focusBox_->setUserInteractionEnabled(false);
        view()->addSubview(focusBox_);
    }
    auto box = focusBox_;
    box->setAlpha(0);
    box->setTransform(platform::AffineTransform::identity());
    box->setFrame({0, 0, 160, 160});
    box->setCenter(point);
    platform::View::animate(
        0.2,
        [box] {
            box->setTransform(platform::AffineTransform::scale(0.4, 0.4));
            box->setAlpha(0.9);
        },
        [box](bool done) {
            if (!done) return;
            platform::View::animate(
                1.0, [box] { box->setAlpha(1.0); }, [box](bool) { box->setAlpha(0); });
        });
}

// MARK: - Hints

void VQCameraViewController::showShortStartGuide() { showCaptureModeGuide(); }

void VQCameraViewController::showCaptureModeGuide() {
    if (hintShown(kShortStartGuideKey)) return;
    dismissGuide();
    guideView_ = platform::make<CamGuideView>(Point{});
    guideView_->setUserInteractionEnabled(false);
    view()->addSubview(guideView_);
    guideView_->setDirection(orientation());
    // A setting that cannot be written keeps its value for this run; the log says why.
    static_cast<void>(platform::UserDefaults::standard()->set(kShortStartGuideKey, true));
}

void VQCameraViewController::showContinueGuide() { showHelp(CamHelpView::kContinueHint, kContinueGuideKey); }

void VQCameraViewController::showLongStartGuide() { showHelp(CamHelpView::kLongModeStartHint, kLongStartGuideKey); }

void VQCameraViewController::showHelp(int type, const char* key) {
    if (hintShown(key)) return;
    dismissGuide();
    helpView_ = platform::make<CamHelpView>();
    helpView_->setUserInteractionEnabled(false);
    helpView_->setType(type);
    view()->addSubview(helpView_);
    helpView_->setDirection(orientation());
    // A setting that cannot be written keeps its value for this run; the log says why.
    static_cast<void>(platform::UserDefaults::standard()->set(key, true));
}

void VQCameraViewController::dismissGuide() {
    if (helpView_) helpView_->removeFromSuperview();
    helpView_.reset();
}

void VQCameraViewController::dismissCaptureModeGuide() {
    if (guideView_) guideView_->removeFromSuperview();
    guideView_.reset();
}

}  // namespace tavo
