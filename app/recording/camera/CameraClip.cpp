/*
 * Carries a clip through its life on the camera screen. press() asks the screen to start, pause or
 * resume; start(), pause(), resume() and end() run the matching base step and set the bars, the
 * filter chain and the effect strip to suit. setDuration() takes the growing count, and there a
 * short clip ends at its limit or a full disk stops a clip. finish() marks the outcome as
 * finishing before it ends the recording, and several methods ask for that mark. cancel() and
 * failed() both lead to reset().
 */
#include "app/recording/camera/CameraClip.h"

#include "app/recording/camera/CameraTexts.h"
#include "app/recording/camera/ClipControls.h"
#include "app/recording/camera/ClipLimits.h"
#include "app/recording/camera/RecordingsFolder.h"
#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "app/recording/camera/WeakCall.h"
#include "app/services/Tools.h"
#include "platform/foundation/MainThread.h"
#include "platform/services/Analytics.h"

namespace tavo {

namespace {

constexpr int kShort = VQCaptureModeProtocol::kShortClip;

void event(const char* name) { platform::Analytics::sharedInstance()->event(name); }

}  // namespace

void CameraClip::start() {
    TAVO_ASSERT_MAIN_THREAD();
    // Until the finished clip's file is handed on, a press or the start button would begin a
    // second clip on the same "video.mp4" under the form that opens for the first.
    if (outcome_.isFinishing()) return;
    auto& screen = host_.camera();
    // Building a chain sets these flags again, so they are cleared before one is built for this
    // clip; cleared afterwards, a filter in use would go unreported.
    effects_.chain().forgetUsage();
    host_.dismissGuide();
    host_.dismissCaptureModeGuide();
    // A folder that cannot be made is a start that failed, not a crash of the touch that
    // asked for it.
    const char* refused = !RecordingsFolder::hasRoomToStart() ? camera::kNoSpace
                          : !RecordingsFolder::prepare()      ? camera::kRecordingFailed
                                                              : nullptr;
    if (refused) return Tools::showToast(refused, screen.view());
    screen.readyToStartRecording();
    if (!screen.movieWriter() || !screen.videoCamera())
        return Tools::showToast(camera::kRecordingFailed, screen.view());
    // From here on the start is no longer refused; until now the bars are left as they were,
    // showing no clip.
    outcome_.forgetHandOff();
    bars_.start();
    bars_.controls().apply(ClipControls::Phase::Started, host_.captureMode(), screen.hasTorch());
    host_.setupFilterNeedsPasterFilter(true);
    host_.startBase();
    if (shortWithEffectStrip()) host_.setEffectMode(0);
}

void CameraClip::pause() {
    TAVO_ASSERT_MAIN_THREAD();
    auto& screen = host_.camera();
    // A release also comes here when the press never got a clip going, as after a refused start;
    // then there is no recording to pause.
    if (screen.hasStartRecording()) {
        host_.pauseBase();
        host_.setupFilterNeedsPasterFilter(false);
    }
    // Comes after pauseBase(), since canBeFinished() is false while the clip is being recorded.
    bars_.controls().apply(ClipControls::Phase::Stopped, host_.captureMode(), screen.hasTorch(), canBeFinished());
    if (shortWithEffectStrip() && !effects_.editing()) host_.setEffectMode(0);
}

void CameraClip::resume() {
    TAVO_ASSERT_MAIN_THREAD();
    host_.resumeBase();
    bars_.controls().apply(ClipControls::Phase::Resumed, host_.captureMode(), host_.camera().hasTorch());
    host_.setupFilterNeedsPasterFilter(true);
    if (shortWithEffectStrip()) host_.setEffectMode(0);
}

void CameraClip::end() {
    TAVO_ASSERT_MAIN_THREAD();
    host_.endBase();
    bars_.controls().apply(ClipControls::Phase::Stopped, host_.captureMode(), host_.camera().hasTorch(),
                           canBeFinished());
}

void CameraClip::cancel() {
    TAVO_ASSERT_MAIN_THREAD();
    host_.cancelBase();
    event("forgivePublishVideo");
    // As long as a finish is pending, start() refuses and setDuration() takes late counts, so it
    // is dropped before the screen is reset.
    outcome_.forgetFinish();
    reset();
}

void CameraClip::reset() {
    auto& screen = host_.camera();
    screen.setDuration(0);
    bars_.reset();
    bars_.controls().apply(ClipControls::Phase::Stopped, host_.captureMode(), screen.hasTorch(), canBeFinished());
    gestures_.waitForFirstPress(true);
    effects_.clear(host_.effectContext());
    host_.setEffectMode(0);
    screen.startMotion();
}

void CameraClip::failed(const std::string& message) {
    Tools::showToast(message, host_.camera().view());
    reset();
}

// With the 3 second minimum, a clip paused at 2.5 seconds gives false and one paused at 4 gives
// true. finish() does not ask for the pause, so a short clip can also finish at 15 seconds while
// it records.
bool CameraClip::canBeFinished() const {
    const auto& screen = host_.camera();
    return screen.hasStartRecording() && !screen.beingRecorded() &&
           ClipLimits(minSeconds_, maxSeconds_).longEnough(screen.duration());
}

bool CameraClip::shortWithEffectStrip() const {
    return host_.captureMode() == kShort && effects_.strip().mode() != CameraEffectStrip::kNone;
}

void CameraClip::setDuration(double seconds) {
    TAVO_ASSERT_MAIN_THREAD();
    auto& screen = host_.camera();
    // Reports still on their way from a clip that ended count for nothing; a finishing clip's
    // count, up to the length of the whole file.
    if (!screen.hasStartRecording() && !outcome_.isFinishing() && seconds > 0) return;
    // Read before setBaseDuration() replaces it. The disk check below compares the two: 4.9
    // followed by 5.1 asks about the disk, 5.1 followed by 5.3 does not.
    const double before = screen.duration();
    host_.setBaseDuration(seconds);
    const ClipLimits limits(minSeconds_, maxSeconds_);
    const bool shortClip = host_.captureMode() == kShort;
    // canBeFinished() is false while the clip records, so the counts that come during a press keep
    // the button disabled.
    if (shortClip) host_.setTopViewFinishBtnEnabled(canBeFinished());
    bars_.showCount(seconds, host_.captureMode(), limits.progress(seconds), *screen.view(), screen.orientation());
    // Late counts of a finishing clip may reach the limit again; asking for a started clip keeps
    // them from finishing it twice.
    if (shortClip && limits.reachedMax(seconds) && screen.hasStartRecording()) return host_.finished();
    // A clip that is filling the disk stops while its file can still be closed whole.
    if (screen.hasStartRecording() && ClipLimits::turnedWholeSecond(before, seconds) &&
        RecordingsFolder::isFillingUp()) {
        Tools::showToast(camera::kDiskFilled, screen.view());
        // finish() turns away a clip under 3 seconds, so one too short to keep is cancelled
        // instead.
        if (limits.fullDiskStop(seconds) == ClipLimits::FullDiskStop::Finish)
            host_.finished();
        else
            host_.cancelRecording();
    }
}

void CameraClip::finish() {
    TAVO_ASSERT_MAIN_THREAD();
    auto& screen = host_.camera();
    if (!screen.hasStartRecording() || screen.duration() < minSeconds_) return;
    host_.dismissGuide();
    bars_.bottom()->finishBtn()->setHidden(true);
    if (const char* usage = effects_.usageEvent(host_.captureMode())) event(usage);
    // Set before endRecording(), so that the counts and the finger's release that follow already
    // find the clip finishing.
    outcome_.beginFinish();
    screen.endRecording();
}

void CameraClip::press(platform::GestureState state) {
    TAVO_ASSERT_MAIN_THREAD();
    auto& screen = host_.camera();
    switch (state) {
        case platform::GestureState::Began:
            host_.dismissGuide();
            bars_.top()->backBtn()->setEnabled(false);
            if (!screen.hasStartRecording())
                screen.startRecording();
            else if (!screen.beingRecorded())
                screen.resumeRecording();
            break;
        case platform::GestureState::Ended:
        // A gesture taken away counts as a release; otherwise the clip would record on with the
        // back button disabled.
        case platform::GestureState::Cancelled:
        case platform::GestureState::Failed:
            // Comes before the finishing check, so the button is enabled again in either case.
            bars_.top()->backBtn()->setEnabled(true);
            // A clip that finished under the finger waits for its file; the release is no pause.
            if (outcome_.isFinishing()) break;
            screen.pauseRecording();
            // Asked after the pause: a press whose start was refused has no clip to continue.
            if (screen.hasStartRecording()) host_.showContinueGuide();
            gestures_.waitForFirstPress(false);
            break;
        default: break;
    }
}

void CameraClip::showInterruptionAlert() {
    if (alerts_.isShowing()) return;
    const bool keepable = ClipLimits(minSeconds_, maxSeconds_).longEnough(host_.camera().duration());
    if (keepable) host_.setEditing(false);
    // The answers hold the host weakly, as the alert can outlast the screen. A clip of 2 seconds
    // gets nullptr for the keep answer, one of 8 gets both.
    alerts_.showInterruption(weakCall(host_.weakHost(), &Host::cancelRecording),
                             keepable ? weakCall(host_.weakHost(), &Host::finished) : nullptr);
}

void CameraClip::becomeActive() {
    TAVO_ASSERT_MAIN_THREAD();
    auto& screen = host_.camera();
    screen.setupCamera(screen.devicePosition());
    if (screen.hasStartRecording() && screen.movieWriter() && screen.videoCamera()) {
        screen.videoCamera()->addTarget(screen.movieWriter());
        screen.videoCamera()->setAudioEncodingTarget(screen.movieWriter());
    }
    host_.setupFilterNeedsPasterFilter(false);
    if (!screen.hasStartRecording()) return;
    const auto& writer = screen.movieWriter() ? screen.movieWriter()->assetWriter() : nullptr;
    const bool writing = writer && writer->status() == platform::MovieWriter::Status::Writing;
    // A short clip whose writer is still writing can go on with the next press, so nothing is
    // asked; a long clip, or a writer that is gone or has stopped, brings the alert.
    if (host_.captureMode() == kShort && writing) return;
    showInterruptionAlert();
}

// Nothing comes from the camera until it is installed again (the next appearance, the return
// to the app); the frozen picture goes with it.
void CameraClip::cameraFailed(const platform::Notification& notification) {
    TAVO_ASSERT_MAIN_THREAD();
    auto& screen = host_.camera();
    const auto& device = screen.videoCamera();
    if (!device || notification.object != device->captureSession()) return;
    screen.uninstallCamera();
    screen.previewView()->setHidden(true);
    if (outcome_.isFinishing()) return;  // the finish closes the file with what came
    if (!screen.hasStartRecording()) return Tools::showToast(camera::kRecordingFailed, screen.view());
    // The alert is about a clip that stands still, so a running one is paused first.
    if (screen.beingRecorded()) screen.pauseRecording();
    showInterruptionAlert();
}

}  // namespace tavo
