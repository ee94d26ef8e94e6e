/*
 * Runs a capture session with a camera and, where there is one, a microphone, and feeds the frames
 * to the GPU chain. A frame comes in on the camera queue, passes a gate that admits one at a time,
 * and moves to the processing queue, where the observer sees it before it is converted for the
 * targets. Sound goes straight from the audio queue to the movie writer set as audio target.
 * Session changes stand between beginConfiguration and commitConfiguration; rotation and timing
 * are shared through the processing queue, and the audio target and observer through linksMutex_.
 */
#include "app/recording/VexoVideoCamera.h"

#include <algorithm>

#include "app/recording/CaptureRotation.h"
#include "app/recording/CaptureTexts.h"
#include "app/recording/ProgramBuildLog.h"
#include "app/recording/VQMovieWriter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

namespace tavo {

using platform::CaptureDevicePosition;
using platform::ImageRotation;

namespace {

// The session and its observers belong to the main thread: a camera whose last reference
// went with a frame in processing is destroyed on the main thread's next turn.
struct ReleaseOnMainThread {
    // Stands in for the default deleter of the camera's shared_ptr, whose last reference may go on
    // any thread.
    void operator()(VexoVideoCamera* camera) const {
        if (platform::RunLoop::isMainThread()) {
            delete camera;
            return;
        }
        // The task has an empty body: the camera dies when the task itself is destroyed. The new
        // shared_ptr has the plain deleter, so it does not come back through this operator.
        platform::RunLoop::main().post([owned = std::shared_ptr<VexoVideoCamera>(camera)] {});
    }
};

// The last camera listed at that side.
std::shared_ptr<platform::CaptureDevice> videoDeviceAt(CaptureDevicePosition position) {
    std::shared_ptr<platform::CaptureDevice> found;
    for (const auto& device : platform::CaptureDevice::videoDevices())
        if (device->position() == position) found = device;
    // Null when no camera is at that side; the callers test for it.
    return found;
}

}  // namespace

std::shared_ptr<VexoVideoCamera> VexoVideoCamera::init() {
    return initWithSessionPreset(platform::kCaptureSessionPreset640x480, CaptureDevicePosition::Back);
}

// Gives null when there is no GPU context, no camera at the asked side, or no way to add the video
// output. An unlinked conversion program is not among these.
std::shared_ptr<VexoVideoCamera> VexoVideoCamera::initWithSessionPreset(std::string preset,
                                                                        CaptureDevicePosition position) {
    TAVO_ASSERT_MAIN_THREAD();
    auto context = platform::ProcessingContext::shared();
    if (!context) return nullptr;
    // A conversion program that will not link is logged and left out: the camera is made all
    // the same, and its frames are dropped.
    auto built = platform::YuvFrameSource::makeProgram(context);
    std::shared_ptr<platform::GLProgram> program;
    if (built)
        program = std::move(*built);
    else
        logProgramBuildFailure(built.error());
    // Built with new because make_shared cannot take the deleter. setUp is a separate step since
    // it takes weak references, which need this shared_ptr to exist. If it fails, dropping the
    // pointer runs the destructor, which copes with a camera set up only in part.
    std::shared_ptr<VexoVideoCamera> camera(new VexoVideoCamera(Passkey{}, context, std::move(program)),
                                            ReleaseOnMainThread{});
    if (!camera->setUp(preset, position)) return nullptr;
    return camera;
}

VexoVideoCamera::VexoVideoCamera(Passkey, std::shared_ptr<platform::ProcessingContext> context,
                                 std::shared_ptr<platform::GLProgram> program)
    : YuvFrameSource(std::move(context), std::move(program)) {}

bool VexoVideoCamera::setUp(const std::string& preset, CaptureDevicePosition position) {
    cameraQueue_ = &platform::DispatchQueue::global(platform::DispatchQueue::Priority::High);
    audioQueue_ = &platform::DispatchQueue::global(platform::DispatchQueue::Priority::Low);
    backCamera_ = videoDeviceAt(CaptureDevicePosition::Back);
    frontCamera_ = videoDeviceAt(CaptureDevicePosition::Front);
    // A position other than back or front gives no camera. The return below comes before the
    // session is made, which is the case the destructor's first test is for.
    inputCamera_ = position == CaptureDevicePosition::Back    ? backCamera_
                   : position == CaptureDevicePosition::Front ? frontCamera_
                                                              : nullptr;
    if (!inputCamera_) return false;

    captureSession_ = std::make_shared<platform::CaptureSession>();
    captureSession_->beginConfiguration();
    // Inputs for both sides are made now, so that setDevicePosition can swap them later, but only
    // the one asked for is added to the session.
    if (backCamera_) backInput_ = platform::CaptureInput::withCamera(backCamera_);
    if (frontCamera_) frontInput_ = platform::CaptureInput::withCamera(frontCamera_);
    videoInput_ = position == CaptureDevicePosition::Back ? backInput_ : frontInput_;
    if (captureSession_->canAddInput(videoInput_)) captureSession_->addInput(videoInput_);

    videoOutput_ = std::make_shared<platform::CaptureVideoDataOutput>();
    videoOutput_->setAlwaysDiscardsLateVideoFrames(true);
    auto formats = videoOutput_->availablePixelFormats();
    // Full range is taken when the output offers it, video range otherwise. This picks what to ask
    // for; the conversion goes by the range each frame itself reports.
    isFullYUVRange_ =
        std::find(formats.begin(), formats.end(), platform::CapturePixelFormat::FullRangeNV12) != formats.end();
    videoOutput_->setPixelFormat(isFullYUVRange_ ? platform::CapturePixelFormat::FullRangeNV12
                                                 : platform::CapturePixelFormat::VideoRangeNV12);
    std::weak_ptr<VexoVideoCamera> weak = weakFromThis<VexoVideoCamera>();
    // The camera owns the output and the output keeps this handler, so a strong reference would be
    // a cycle and the destructor would never run.
    videoOutput_->setSampleBufferDelegate(
        [weak](const platform::CameraFrame& frame) {
            if (auto self = weak.lock()) self->captureOutput(frame);
        },
        cameraQueue_);
    if (!captureSession_->canAddOutput(videoOutput_)) {
        platform::logError(capture::kLogArea, capture::kCouldNotAddVideoOutput);
        // The configuration opened above is closed on this way out too, so the session is not left
        // waiting for a commit.
        captureSession_->commitConfiguration();
        return false;
    }
    captureSession_->addOutput(videoOutput_);
    attachAudio();
    // Keeps the preset that was asked for, even if the session refuses it on the next line and
    // stays with its own.
    captureSessionPreset_ = preset;
    if (captureSession_->canSetSessionPreset(preset)) captureSession_->setSessionPreset(preset);
    captureSession_->commitConfiguration();
    return true;
}

// Inside a configuration: the default microphone (when there is one) and an audio output.
void VexoVideoCamera::attachAudio() {
    // Runs inside the caller's beginConfiguration and commitConfiguration, which lets setUp add
    // picture and sound in one change.
    microphone_ = platform::Microphone::defaultDevice();
    audioInput_ = microphone_ ? platform::CaptureInput::withMicrophone(microphone_) : nullptr;
    if (captureSession_->canAddInput(audioInput_)) captureSession_->addInput(audioInput_);
    audioOutput_ = std::make_shared<platform::CaptureAudioDataOutput>();
    if (captureSession_->canAddOutput(audioOutput_)) {
        captureSession_->addOutput(audioOutput_);
    } else {
        platform::logError(capture::kLogArea, capture::kCouldNotAddAudioOutput);
    }
    std::weak_ptr<VexoVideoCamera> weak = weakFromThis<VexoVideoCamera>();
    audioOutput_->setSampleBufferDelegate(
        [weak](const platform::AudioSamples& buffer) {
            if (auto self = weak.lock()) self->captureOutput(buffer);
        },
        audioQueue_);
}

VexoVideoCamera::~VexoVideoCamera() {
    if (!captureSession_) return;
    // Capture stops first, then the handlers are taken off, and only then are the parts removed
    // from the session, so nothing is delivered into a session being taken apart.
    stopCameraCapture();
    if (videoOutput_) videoOutput_->setSampleBufferDelegate(nullptr, nullptr);
    if (audioOutput_) audioOutput_->setSampleBufferDelegate(nullptr, nullptr);
    removeInputsAndOutputs();
    // A frame still queued for processing holds no reference to this camera (it would have
    // kept it alive), so nothing of it runs after this.
}

// --- sides

CaptureDevicePosition VexoVideoCamera::cameraPosition() const {
    return inputCamera_ ? inputCamera_->position() : CaptureDevicePosition::Unspecified;
}

void VexoVideoCamera::setDevicePosition(CaptureDevicePosition position) {
    TAVO_ASSERT_MAIN_THREAD();
    // Asking for the side already in use returns early, so the picture is not interrupted for
    // nothing.
    if (!captureSession_ || position == cameraPosition()) return;
    captureSession_->beginConfiguration();
    if (position == CaptureDevicePosition::Back || position == CaptureDevicePosition::Front) {
        // The inputs made in setUp are used again here; rotateCamera makes a new one instead.
        const auto& stored = position == CaptureDevicePosition::Back ? backInput_ : frontInput_;
        // The current input goes out before the session is asked about the other, so the answer is
        // not spoilt by two cameras being attached at once. videoInput_ still names the old one
        // until the swap succeeds, which is what allows it to be put back.
        captureSession_->removeInput(videoInput_);
        if (captureSession_->canAddInput(stored)) {
            captureSession_->addInput(stored);
            videoInput_ = stored;
            inputCamera_ = stored->camera();
        } else if (captureSession_->canAddInput(videoInput_)) {
            // The other side could not be had: keep the picture of this one.
            captureSession_->addInput(videoInput_);
        }
    }
    captureSession_->commitConfiguration();
    // The rotation depends on the side and on that side's mirror flag, so it is worked out again
    // after the swap.
    updateOrientationSendToTargets();
}

void VexoVideoCamera::rotateCamera() {
    TAVO_ASSERT_MAIN_THREAD();
    if (!captureSession_) return;
    // Anything but back, front included, leads to the back camera.
    auto other =
        cameraPosition() == CaptureDevicePosition::Back ? CaptureDevicePosition::Front : CaptureDevicePosition::Back;
    // Looks the device up afresh, and leaves before the session is touched if that side has none.
    auto device = videoDeviceAt(other);
    if (!device) return;
    auto input = platform::CaptureInput::withCamera(device);
    captureSession_->beginConfiguration();
    captureSession_->removeInput(videoInput_);
    if (captureSession_->canAddInput(input)) {
        captureSession_->addInput(input);
        videoInput_ = input;
        inputCamera_ = device;
    } else {
        // The session refused the new camera, so the old input returns and videoInput_ and
        // inputCamera_ stay as they were.
        captureSession_->addInput(videoInput_);
    }
    captureSession_->commitConfiguration();
    updateOrientationSendToTargets();
}

void VexoVideoCamera::startCameraCapture() {
    TAVO_ASSERT_MAIN_THREAD();
    // A second start while running changes nothing, so startingCaptureTime_ keeps the time of the
    // real start.
    if (!captureSession_ || captureSession_->isRunning()) return;
    startingCaptureTime_ = platform::hostTime();
    captureSession_->startRunning();
}

void VexoVideoCamera::stopCameraCapture() {
    if (captureSession_ && captureSession_->isRunning()) captureSession_->stopRunning();
}

// --- orientation

void VexoVideoCamera::setOutputImageOrientation(int orientation) {
    // Stored first, then applied: updateOrientationSendToTargets reads the field. The two mirror
    // setters below follow the same order.
    outputImageOrientation_ = orientation;
    updateOrientationSendToTargets();
}

void VexoVideoCamera::setHorizontallyMirrorFrontFacingCamera(bool mirror) {
    horizontallyMirrorFrontFacingCamera_ = mirror;
    updateOrientationSendToTargets();
}

void VexoVideoCamera::setHorizontallyMirrorRearFacingCamera(bool mirror) {
    horizontallyMirrorRearFacingCamera_ = mirror;
    updateOrientationSendToTargets();
}

void VexoVideoCamera::updateOrientationSendToTargets() {
    // The fields read here change only on the main thread, which waits meanwhile.
    context_->sync([&] {
        const bool back = cameraPosition() == CaptureDevicePosition::Back;
        // Only the flag of the side in use counts: with the front camera on, a change to the rear
        // flag gives the same rotation as before. The previous rotation is passed in as the last
        // argument.
        outputRotation_ = CaptureRotation::forOrientation(
            outputImageOrientation_, back,
            back ? horizontallyMirrorRearFacingCamera_ : horizontallyMirrorFrontFacingCamera_, outputRotation_);
        for (const auto& link : targets_) link.target->setInputRotation(outputRotation_, link.textureIndex);
    });
}

ImageRotation VexoVideoCamera::outputRotation() const {
    ImageRotation rotation;
    // Read on the queue that writes it. The call waits for work already queued there, so it can
    // take as long as a frame.
    context_->sync([&] { rotation = outputRotation_; });
    return rotation;
}

void VexoVideoCamera::addTarget(const std::shared_ptr<platform::ImageInput>& target, int textureIndex) {
    YuvFrameSource::addTarget(target, textureIndex);
    // A new target would otherwise not learn the current rotation until the next change of side,
    // orientation or mirroring.
    context_->sync([&] { target->setInputRotation(outputRotation_, textureIndex); });
}

// --- the audio target and the observer

void VexoVideoCamera::setAudioEncodingTarget(std::shared_ptr<VQMovieWriter> target) {
    {
        std::lock_guard lock(linksMutex_);
        audioEncodingTarget_ = target;
    }
    // Called after the lock is released, so the audio queue is not held up while the track is
    // prepared. The track has to be asked for before recording starts, so the target is to be set
    // before then; one that already has a track keeps its settings.
    if (target && !target->hasAudioTrack()) target->setHasAudioTrack(true);
}

std::shared_ptr<VQMovieWriter> VexoVideoCamera::audioEncodingTarget() const {
    std::lock_guard lock(linksMutex_);
    return audioEncodingTarget_;
}

std::shared_ptr<VexoVideoCameraDelegate> VexoVideoCamera::delegate() const {
    std::lock_guard lock(linksMutex_);
    return delegate_.lock();
}

void VexoVideoCamera::setDelegate(std::weak_ptr<VexoVideoCameraDelegate> delegate) {
    std::lock_guard lock(linksMutex_);
    delegate_ = std::move(delegate);
}

// --- delivery

void VexoVideoCamera::captureOutput(const platform::CameraFrame& frame) {
    // Tested before the gate on purpose: returning after the gate is taken, without a signal,
    // would shut out all later frames.
    if (!captureSession_->isRunning()) return;
    // With a timeout of zero the camera queue does not wait. If frames come at 0, 33 and 66 ms and
    // the first takes 50 ms, the second is dropped and the third is taken, so delay does not build
    // up.
    if (!frameGate_.tryWait(0)) return;  // the previous frame is still in processing
    // The strong reference keeps the camera alive while its frame waits. It may be the last one,
    // released on the processing queue, which is why the camera has its own deleter.
    context_->async([self = sharedFromThis<VexoVideoCamera>(), frame] {
        if (auto observer = self->delegate()) observer->willOutputSampleBuffer(frame);
        self->processVideoSampleBuffer(frame);
        // Reached for dropped frames too: the early returns in processVideoSampleBuffer come back
        // here, so a paused or malformed frame still opens the gate.
        self->frameGate_.signal();
    });
}

void VexoVideoCamera::captureOutput(const platform::AudioSamples& buffer) {
    if (!captureSession_->isRunning()) return;
    // The local reference keeps the writer alive through the call even if the main thread clears
    // the target meanwhile. Sound has no gate: each buffer is passed on while the session runs.
    if (auto target = audioEncodingTarget()) target->processAudioBuffer(buffer);
}

void VexoVideoCamera::processVideoSampleBuffer(const platform::CameraFrame& frame) {
    if (capturePaused_ || !hasConversionProgram()) return;  // without a program: logged at creation
    // The conversion reads the planes by the stated size, so a frame with too few bytes is turned
    // away before anything reads past its end.
    if (frame.width <= 0 || frame.height <= 0 || !frame.planes ||
        frame.planes->size() < platform::CameraFrame::planeBytes(frame.width, frame.height)) {
        platform::logError(capture::kLogArea, "a camera frame without its planes was dropped");
        return;
    }
    // From captureOutput this is already on the processing queue; the sync puts any other caller
    // there too, since the fields and the timing below belong to it.
    context_->sync([&] {
        double started = platform::hostTime();
        // Any matrix other than ITU_R_601_4 is treated as BT.709.
        preferredConversion_ = frame.matrix == platform::CaptureMatrix::ITU_R_601_4 ? platform::YuvMatrix::BT601
                                                                                    : platform::YuvMatrix::BT709;
        // The conversion keeps its textures from frame to frame and makes them anew when the
        // size changes.
        imageBufferWidth_ = frame.width;
        imageBufferHeight_ = frame.height;
        // NV12 has a full-size luma plane and a chroma plane of interleaved pairs at half the
        // height, so both have rows of frame.width bytes. At 640 x 480 that is 307200 bytes of
        // luma and 153600 of chroma.
        platform::NV12Frame planes{{frame.width, frame.height}, frame.luma(), frame.width, frame.chroma(), frame.width};
        auto converted = processFrame(planes, frame.fullRange() ? platform::YuvRange::Full : platform::YuvRange::Video,
                                      preferredConversion_, frame.presentationTime);
        // A failed conversion costs this one frame: it is logged with its code, and the next frame
        // is tried as usual.
        if (!converted)
            platform::logError(capture::kLogArea, platform::replacingAll(capture::kPlanarTextureError, "%d",
                                                                         std::to_string(converted.error().code)));
        // Host time is in seconds and the average in milliseconds: 0.004 s is added as 4. Failed
        // conversions are counted as well.
        if (runBenchmark_) frameTiming_.addFrame((platform::hostTime() - started) * 1000);
    });
}

double VexoVideoCamera::averageFrameDurationDuringCapture() const {
    double average = 0;
    // Waits for the processing queue, because frames add to the timing there.
    context_->sync([&] { average = frameTiming_.averageMilliseconds(); });
    return average;
}

void VexoVideoCamera::resetBenchmarkAverage() {
    context_->sync([&] { frameTiming_.reset(); });
}

// --- session settings

void VexoVideoCamera::setCaptureSessionPreset(const std::string& preset) {
    TAVO_ASSERT_MAIN_THREAD();
    captureSession_->beginConfiguration();
    captureSessionPreset_ = preset;
    if (captureSession_->canSetSessionPreset(preset)) captureSession_->setSessionPreset(preset);
    captureSession_->commitConfiguration();
}

void VexoVideoCamera::setFrameRate(int framesPerSecond) {
    TAVO_ASSERT_MAIN_THREAD();
    // Negative rates become zero: -5 is kept as 0. The value is remembered even when there is no
    // camera or it cannot be locked.
    frameRate_ = std::max(framesPerSecond, 0);
    if (!inputCamera_ || !inputCamera_->lockForConfiguration()) return;
    inputCamera_->setActiveFrameRate(frameRate_);
    inputCamera_->unlockForConfiguration();
    // The session applies a device's new rate at its next commit.
    captureSession_->beginConfiguration();
    captureSession_->commitConfiguration();
}

bool VexoVideoCamera::isFrontFacingCameraPresent() { return videoDeviceAt(CaptureDevicePosition::Front) != nullptr; }

bool VexoVideoCamera::isBackFacingCameraPresent() { return videoDeviceAt(CaptureDevicePosition::Back) != nullptr; }

bool VexoVideoCamera::addAudioInputsAndOutputs() {
    TAVO_ASSERT_MAIN_THREAD();
    // The audio output marks sound as attached. setUp attaches it already, so this does its work
    // after removeAudioInputsAndOutputs has cleared it.
    if (audioOutput_) return false;
    captureSession_->beginConfiguration();
    attachAudio();
    captureSession_->commitConfiguration();
    return true;
}

bool VexoVideoCamera::removeAudioInputsAndOutputs() {
    if (!audioOutput_) return false;
    captureSession_->beginConfiguration();
    captureSession_->removeInput(audioInput_);
    captureSession_->removeOutput(audioOutput_);
    captureSession_->commitConfiguration();
    // Cleared after the session has let go of them; an empty audioOutput_ is what allows
    // addAudioInputsAndOutputs to attach sound again.
    audioInput_.reset();
    audioOutput_.reset();
    microphone_.reset();
    return true;
}

void VexoVideoCamera::removeInputsAndOutputs() {
    // Picture and sound are taken out in one configuration, so the session goes through a single
    // change. The destructor calls this once capture has stopped.
    captureSession_->beginConfiguration();
    if (videoInput_) {
        captureSession_->removeInput(videoInput_);
        captureSession_->removeOutput(videoOutput_);
        videoInput_.reset();
        videoOutput_.reset();
    }
    if (microphone_) {
        captureSession_->removeInput(audioInput_);
        captureSession_->removeOutput(audioOutput_);
        audioInput_.reset();
        audioOutput_.reset();
    }
    captureSession_->commitConfiguration();
}

}  // namespace tavo
