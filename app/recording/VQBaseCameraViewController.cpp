/*
 * Runs the camera screen's recording cycle. Appearing opens the camera and starts the
 * accelerometer, whose readings settle orientation_; readyToStartRecording freezes that hold and
 * makes a writer sized for it; the calls after that drive the writer. Accelerometer readings and
 * recorded lengths are posted to the main run loop through weak references, so one that arrives
 * after the screen has gone does nothing. readyToStartRecording has to come before each
 * startRecording, which takes only a writer that has not been started.
 */
#include "app/recording/VQBaseCameraViewController.h"

#include <system_error>

#include "app/recording/CaptureTexts.h"
#include "app/recording/VQCameraUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/media/CaptureSample.h"
#include "platform/media/CaptureSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace tavo {

namespace {

constexpr double kAccelerometerInterval = 1.0;  // seconds between readings
constexpr double kPreviewDelay = 0.1;           // from the session's start to the preview showing
constexpr double kTiltThreshold = 0.5;          // g along an axis that decides the hold

// The screen whose camera was installed last (at most one camera screen is up at a time).
std::weak_ptr<VQBaseCameraViewController>& lastInstalled() {
    // Weak, so remembering a screen here does not keep it alive after it is closed.
    static std::weak_ptr<VQBaseCameraViewController> screen;
    return screen;
}

// The capture clock: the time the camera and the microphone stamp their samples with.
platform::MediaTime now() { return platform::MediaTime::withSeconds(platform::hostTime()); }

// Anything other than kFront counts as the back camera.
platform::CaptureDevicePosition positionOf(int position) {
    return position == VQBaseCameraViewController::kFront ? platform::CaptureDevicePosition::Front
                                                          : platform::CaptureDevicePosition::Back;
}

}  // namespace

// The handlers capture a plain this, so the observations must not outlive the screen.
VQBaseCameraViewController::VQBaseCameraViewController() {
    auto& center = platform::NotificationCenter::defaultCenter();
    sessionStartObservation_ = center.addObserver(this, platform::kCaptureSessionDidStartRunningNotification, nullptr,
                                                  [this](const platform::Notification& note) { sessionStarted(note); });
    sessionStopObservation_ = center.addObserver(this, platform::kCaptureSessionDidStopRunningNotification, nullptr,
                                                 [this](const platform::Notification& note) { sessionStopped(note); });
}

bool VQBaseCameraViewController::isOpening() {
    TAVO_ASSERT_MAIN_THREAD();
    auto screen = lastInstalled().lock();
    return screen && screen->videoCamera_ && screen->videoCamera_->captureSession()->isRunning() &&
           screen->previewView_ && !screen->previewView_->layer()->contents();
}

// A virtual call made in a destructor reaches this class's uninstallCamera, not a subclass's
// override, because the subclass part is already destroyed. The last line drops a preview delay
// still waiting from sessionStarted, which was scheduled with this as its key.
VQBaseCameraViewController::~VQBaseCameraViewController() {
    uninstallCamera();
    stopMotion();
    platform::RunLoop::main().cancelDelayedCalls(this);
}

void VQBaseCameraViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::black());
    devicePosition_ = kBack;
    auto screen = platform::Screen::bounds();
    root->setFrame({0, 0, screen.width(), screen.height()});
    previewView_ = platform::make<VexoView>(root->bounds());
    previewView_->setFillMode(platform::PreviewFillMode::Fill);
    root->addSubview(previewView_);
    // Stays hidden until the delayed call from sessionStarted shows it.
    previewView_->setHidden(true);
}

void VQBaseCameraViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    auto& application = platform::Application::shared();
    application.setStatusBarHidden(true, true);
    application.setIdleTimerDisabled(true);
    previewView_->setHidden(true);
    // The store is posted, so orientation_ does not change before this method returns; on a first
    // appearance it is still kOrientationUnknown here.
    setOrientation(kUpright);
    duration_ = 0;
    setTorchMode(0);
}

void VQBaseCameraViewController::viewDidAppear(bool animated) {
    VQBaseViewController::viewDidAppear(animated);
    // Each appearance makes a fresh camera on the side last chosen; setupCamera first uninstalls
    // one left from an earlier appearance.
    setupCamera(devicePosition_);
    startMotion();
}

void VQBaseCameraViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    auto& application = platform::Application::shared();
    application.setIdleTimerDisabled(false);
    stopMotion();
    setTorchMode(0);
    application.setStatusBarHidden(false, true);
}

void VQBaseCameraViewController::showPreviewView() {
    if (previewView_) previewView_->setHidden(false);
}

void VQBaseCameraViewController::setOrientation(int orientation) {
    if (orientation == orientation_) return;
    // A store still on its way when the tracking stops (a reading judged just before a
    // recording was prepared) is dropped: the clip keeps the hold the camera and the writer
    // were given.
    platform::RunLoop::main().post(
        [weak = weakFromThis<VQBaseCameraViewController>(), orientation, tracking = trackingGeneration_.load()] {
            auto self = weak.lock();
            // The generation was copied when the store was posted: if that was 4 and stopMotion
            // has since made it 5, the store is dropped. kUpsideDown is missing from the accepted
            // values, so turning the phone over leaves the earlier hold in place.
            if (self && tracking == self->trackingGeneration_ &&
                (orientation == kUpright || orientation == kSidewaysXDown || orientation == kSidewaysXUp))
                self->orientation_ = orientation;
        });
}

bool VQBaseCameraViewController::checkMovieURL() {
    if (!movieURL_) return false;
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as
    // something in the way, and remove takes away the link rather than its target.
    if (!std::filesystem::exists(std::filesystem::symlink_status(*movieURL_, error))) return true;
    // remove returns false without an error when there was nothing to delete, and sets the error
    // when it fails, for example on a directory that is not empty. Both cases give false.
    return std::filesystem::remove(*movieURL_, error) && !error;
}

void VQBaseCameraViewController::initMovieWriter() {
    auto frame = previewView_ ? previewView_->frame() : platform::Rect{};
    platform::Size size{480, 480};
    // A square preview, or none at all, gives 480 × 480 in any hold. Otherwise hold 3 or 4 gives
    // 640 × 480 and hold 1 gives 480 × 640; an unknown hold matches neither line and keeps the
    // square size.
    if (frame.width() != frame.height()) {
        if (orientation_ == kSidewaysXDown || orientation_ == kSidewaysXUp) size = {640, 480};
        if (orientation_ == kUpright || orientation_ == kUpsideDown) size = {480, 640};
    }
    if (movieURL_) movieWriter_ = VQMovieWriter::initWithMovieURL(*movieURL_, size);
    if (movieWriter_) movieWriter_->setDelegate(weakFromThis<VQBaseCameraViewController>());
}

// The old camera goes first, so the screen holds one at a time. Mirroring and orientation are set
// before the capture starts. If no camera can be made, videoCamera_ stays empty and lastInstalled
// keeps its earlier value.
void VQBaseCameraViewController::setupCamera(int position) {
    uninstallCamera();
    videoCamera_ = VexoVideoCamera::initWithSessionPreset(platform::kCaptureSessionPreset640x480, positionOf(position));
    if (!videoCamera_) return;
    videoCamera_->setHorizontallyMirrorFrontFacingCamera(true);
    videoCamera_->setHorizontallyMirrorRearFacingCamera(false);
    setupOrientationOfCamera();
    videoCamera_->startCameraCapture();
    lastInstalled() = weakFromThis<VQBaseCameraViewController>();
}

// Without a camera this returns at once, so a repeated call is harmless and the writer hears
// captureStopped once for each camera. That call comes last, after the camera has been stopped and
// cut off from its targets.
void VQBaseCameraViewController::uninstallCamera() {
    if (!videoCamera_) return;
    videoCamera_->stopCameraCapture();
    videoCamera_->removeAllTargets();
    videoCamera_.reset();
    if (movieWriter_) movieWriter_->captureStopped();
}

// Camera output and preview rotation are chosen as a pair and must stay matched. Unknown and
// upside down count as upright, and a value outside the enum changes neither. Either object may be
// missing.
void VQBaseCameraViewController::setupOrientationOfCamera() {
    int cameraOrientation;
    platform::ImageRotation previewRotation;
    switch (orientation_) {
        case kOrientationUnknown:
        case kUpright:
        case kUpsideDown:
            cameraOrientation = VexoVideoCamera::kPortrait;
            previewRotation = platform::ImageRotation::None;
            break;
        case kSidewaysXDown:
            cameraOrientation = VexoVideoCamera::kLandscapeLeft;
            previewRotation = platform::ImageRotation::RotateLeft;
            break;
        case kSidewaysXUp:
            cameraOrientation = VexoVideoCamera::kLandscapeRight;
            previewRotation = platform::ImageRotation::RotateRight;
            break;
        default: return;
    }
    if (videoCamera_) videoCamera_->setOutputImageOrientation(cameraOrientation);
    if (previewView_) previewView_->setInputRotation(previewRotation);
}

void VQBaseCameraViewController::readyToStartRecording() {
    // Tracking stops before orientation_ is read twice, here for the camera's output and in
    // initMovieWriter for the movie's size. With hold 3 and a preview that is not square, both
    // come out landscape: kLandscapeLeft and 640 × 480.
    stopMotion();
    setupOrientationOfCamera();
    if (!checkMovieURL()) {
        // No new movie can be made there: a later start has nothing to record into, rather
        // than writing again into the last recording's writer.
        movieWriter_.reset();
        return;
    }
    initMovieWriter();
    if (videoCamera_ && movieWriter_) {
        videoCamera_->addTarget(movieWriter_);
        videoCamera_->setAudioEncodingTarget(movieWriter_);
    }
    // setTorchMode only remembers the mode when there is no camera, so a torch switched on earlier
    // may not have reached this device yet.
    if (torchMode_ == 1) setTorchMode(1);
}

void VQBaseCameraViewController::startRecording() {
    // Only a writer made for this recording and not started yet takes a start.
    if (!movieWriter_ || !movieWriter_->assetWriter() ||
        movieWriter_->assetWriter()->status() != platform::MovieWriter::Status::Unknown)
        return;
    platform::Application::shared().setIdleTimerDisabled(true);
    // hasStartRecording_ stays true through pauses, while beingRecorded_ turns false at a pause
    // and true again at a resume. Ending or cancelling clears both.
    hasStartRecording_ = true;
    beingRecorded_ = true;
    movieWriter_->startRecording();
}

// The writer goes by the capture clock: what the camera and the microphone took before this
// moment is written, even when the chain hands it over after.
void VQBaseCameraViewController::pauseRecording() {
    if (movieWriter_) movieWriter_->pauseRecordingAtTime(now());
    beingRecorded_ = false;
}

void VQBaseCameraViewController::resumeRecording() {
    if (movieWriter_) movieWriter_->resumeRecordingAtTime(now());
    beingRecorded_ = true;
}

void VQBaseCameraViewController::cancelRecording() {
    platform::Application::shared().setIdleTimerDisabled(false);
    if (movieWriter_) movieWriter_->cancelRecording();
    hasStartRecording_ = false;
    beingRecorded_ = false;
}

// The writer is kept after the end, since the outcome comes later through the delegate; the next
// readyToStartRecording replaces or drops it.
void VQBaseCameraViewController::endRecording() {
    platform::Application::shared().setIdleTimerDisabled(false);
    if (movieWriter_) movieWriter_->finishRecordingAtTime(now());
    hasStartRecording_ = false;
    beingRecorded_ = false;
}

// Mode 1 is on and every other value is off. The mode is stored even without a camera.
void VQBaseCameraViewController::setTorchMode(int mode) {
    torchMode_ = mode;
    if (videoCamera_)
        VQCameraUtil::setTorchMode(mode == 1 ? platform::TorchMode::On : platform::TorchMode::Off,
                                   videoCamera_->inputCamera());
}

bool VQBaseCameraViewController::hasTorch() const {
    return videoCamera_ && videoCamera_->inputCamera() && videoCamera_->inputCamera()->hasTorch();
}

void VQBaseCameraViewController::toggleCameraPosition() {
    if (!videoCamera_) return;
    // The side comes from the camera itself, not from devicePosition_, so the switch is right even
    // if the two differ. devicePosition_ is updated as well, because the next viewDidAppear opens
    // that side.
    auto current = videoCamera_->cameraPosition();
    if (current == platform::CaptureDevicePosition::Front) devicePosition_ = kBack;
    if (current == platform::CaptureDevicePosition::Back) devicePosition_ = kFront;
    videoCamera_->setDevicePosition(positionOf(devicePosition_));
    videoCamera_->setHorizontallyMirrorFrontFacingCamera(true);
}

void VQBaseCameraViewController::startMotion() {
    TAVO_ASSERT_MAIN_THREAD();
    if (!ictrlCMManager_) ictrlCMManager_ = platform::make<platform::MotionManager>();
    if (!ictrlCMManager_->isAccelerometerAvailable()) {
        platform::logWarning(capture::kLogArea, capture::kAccelerometerUnavailable);
        return;
    }
    if (!motionQueue_) motionQueue_ = platform::DispatchQueue::serial("tavo.camera.motion");
    ictrlCMManager_->setAccelerometerUpdateInterval(kAccelerometerInterval);
    // handleAcceleration ignores readings while this is false. The return above, for a device
    // without an accelerometer, leaves it untouched.
    tracking_ = true;
    ictrlCMManager_->startAccelerometerUpdates(
        motionQueue_.get(), [weak = weakFromThis<VQBaseCameraViewController>()](
                                std::optional<platform::Acceleration> data, std::optional<platform::Error> error) {
            // The screen is reached only on the main thread: a reading that locked it here
            // could hold its last reference and take its views down on this queue.
            platform::RunLoop::main().post([weak, data, error] {
                if (auto self = weak.lock()) self->handleAcceleration(data, error);
            });
        });
}

// May be called without a startMotion before it, or twice. Two guards cover work already queued:
// tracking_ stops readings not yet judged, and the new generation stops holds that were judged but
// not yet stored.
void VQBaseCameraViewController::stopMotion() {
    if (ictrlCMManager_) ictrlCMManager_->stopAccelerometerUpdates();
    tracking_ = false;
    ++trackingGeneration_;
}

void VQBaseCameraViewController::handleAcceleration(const std::optional<platform::Acceleration>& data,
                                                    const std::optional<platform::Error>& error) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!tracking_) return;  // queued before the tracking stopped
    if (error || !data) {
        platform::logError(capture::kLogArea, platform::replacingAll(capture::kCoreMotionError, "%@",
                                                                     error ? error->description() : "no reading"));
        // One failed reading ends the tracking until the next startMotion.
        platform::RunLoop::main().post([weak = weakFromThis<VQBaseCameraViewController>()] {
            if (auto self = weak.lock()) self->stopMotion();
        });
        return;
    }
    int held = orientation_;
    // x is tested before y, so x = 0.6 with y = -0.7 is a sideways hold although y is larger. A
    // phone lying flat, say x = 0.1 and y = -0.2, passes no test and keeps its hold; exactly 0.5
    // does not count as tilted.
    if (data->x > kTiltThreshold) {
        held = kSidewaysXDown;
    } else if (data->x < -kTiltThreshold) {
        held = kSidewaysXUp;
    } else if (data->y > kTiltThreshold) {
        held = kUpsideDown;
    } else if (data->y < -kTiltThreshold) {
        held = kUpright;
    }
    setOrientation(held);
}

void VQBaseCameraViewController::didFinishedVideoDuration(double seconds) {
    // setDuration is virtual, so a subclass's override receives these lengths on the main thread.
    platform::RunLoop::main().post([weak = weakFromThis<VQBaseCameraViewController>(), seconds] {
        if (auto self = weak.lock()) self->setDuration(seconds);
    });
}

void VQBaseCameraViewController::sessionStarted(const platform::Notification&) {
    // Passing this as the key lets the destructor cancel the call while it is still waiting.
    platform::RunLoop::main().after(
        kPreviewDelay,
        [weak = weakFromThis<VQBaseCameraViewController>()] {
            if (auto self = weak.lock()) self->showPreviewView();
        },
        this);
}

void VQBaseCameraViewController::sessionStopped(const platform::Notification&) {}

}  // namespace tavo
