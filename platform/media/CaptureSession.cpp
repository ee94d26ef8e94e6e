/*
 * Keeps the running camera and microphone in step with the session's inputs, preset, pixel format
 * and frame rate, and passes their samples to the outputs' receivers. Control goes through mutex_:
 * setters record what is wanted, and applyLocked compares it with the running* fields and restarts
 * a device that differs. Samples take another path: device threads enter at deliverFrame and
 * deliverAudio, which read running_ and the outputs under outputsMutex_, and the output queues the
 * sample for its receiver. Where both locks are needed, mutex_ is taken first. Notifications go
 * out after the method has released mutex_.
 */
#include "platform/media/CaptureSession.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

// A null camera gives a null input, which canAddInput refuses. The factories fill one field each,
// and the session tells the two kinds apart by camera() alone.
std::shared_ptr<CaptureInput> CaptureInput::withCamera(std::shared_ptr<CaptureDevice> camera) {
    if (!camera) return nullptr;
    auto input = std::make_shared<CaptureInput>();
    input->camera_ = std::move(camera);
    return input;
}

std::shared_ptr<CaptureInput> CaptureInput::withMicrophone(std::shared_ptr<Microphone> microphone) {
    if (!microphone) return nullptr;
    auto input = std::make_shared<CaptureInput>();
    input->microphone_ = std::move(microphone);
    return input;
}

std::vector<CapturePixelFormat> CaptureVideoDataOutput::availablePixelFormats() const {
    return {CapturePixelFormat::FullRangeNV12, CapturePixelFormat::VideoRangeNV12};
}

// The one-slot gate: a frame that finds the previous one still with the receiver is late.
void CaptureVideoDataOutput::deliver(CameraFrame frame, const std::shared_ptr<std::atomic<bool>>& running) {
    // post calls this last, once it knows there is a receiver and a queue, so busy_ is never set
    // without a queued block that clears it.
    auto admit = [this] {
        // The exchange tests and takes the slot in one step. Frame 1 finds false and is admitted;
        // frame 2, arriving before the receiver is done, finds true and raises dropped_ to 1;
        // after `done` has run, the next frame gets in.
        if (discardsLate_ && busy_->exchange(true)) {
            ++dropped_;
            return false;
        }
        busy_->store(true);
        return true;
    };
    // The block holds busy_ by shared pointer, so it can still clear the flag when the output is
    // gone by the time it runs.
    post(std::move(frame), running, admit, [busy = busy_] { busy->store(false); });
}

CaptureSession::~CaptureSession() {
    std::lock_guard lock(mutex_);
    *running_ = false;
    // The device callbacks hold a bare `this`, so the devices have to stop before the members are
    // destroyed.
    stopDevicesLocked();
}

void CaptureSession::beginConfiguration() {
    std::lock_guard lock(mutex_);
    ++configurationDepth_;
}

void CaptureSession::commitConfiguration() {
    std::lock_guard lock(mutex_);
    // Nested pairs count: after two begins the first commit goes from 2 to 1 and applies nothing,
    // the second reaches 0 and applies. A commit without a begin is ignored.
    if (configurationDepth_ > 0 && --configurationDepth_ == 0) applyLocked();
}

// Leaves `size` untouched for an unknown preset; startCameraLocked relies on that for its default.
bool CaptureSession::presetSize(const std::string& preset, Size& size) {
    if (preset == kCaptureSessionPreset640x480)
        size = {640, 480};
    else if (preset == kCaptureSessionPreset352x288)
        size = {352, 288};
    else if (preset == kCaptureSessionPreset1280x720)
        size = {1280, 720};
    else
        return false;
    return true;
}

bool CaptureSession::canSetSessionPreset(const std::string& preset) const {
    Size size;
    return presetSize(preset, size);
}

void CaptureSession::setSessionPreset(const std::string& preset) {
    std::lock_guard lock(mutex_);
    if (!canSetSessionPreset(preset)) return;
    preset_ = preset;
    applyLocked();
}

std::string CaptureSession::sessionPreset() const {
    std::lock_guard lock(mutex_);
    return preset_;
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureInput>& input) const {
    std::lock_guard lock(mutex_);
    if (!input) return false;
    // An input without a camera counts as a microphone input.
    return input->camera() ? !cameraInput_ : !microphoneInput_;
}

void CaptureSession::addInput(std::shared_ptr<CaptureInput> input) {
    std::lock_guard lock(mutex_);
    // Takes mutex_ a second time on this thread, which is why it is recursive. An occupied slot is
    // not replaced: a camera switch must remove the old input first.
    if (!canAddInput(input)) return;
    (input->camera() ? cameraInput_ : microphoneInput_) = std::move(input);
    applyLocked();
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureInput>& input) {
    std::lock_guard lock(mutex_);
    if (input && input == cameraInput_) cameraInput_.reset();
    if (input && input == microphoneInput_) microphoneInput_.reset();
    applyLocked();
}

std::vector<std::shared_ptr<CaptureInput>> CaptureSession::inputs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<CaptureInput>> all;
    for (const auto& input : {cameraInput_, microphoneInput_})
        if (input) all.push_back(input);
    return all;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) const {
    std::lock_guard lock(outputsMutex_);
    return output && !videoOutput_;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureAudioDataOutput>& output) const {
    std::lock_guard lock(outputsMutex_);
    return output && !audioOutput_;
}

void CaptureSession::addOutput(std::shared_ptr<CaptureVideoDataOutput> output) {
    std::lock_guard lock(mutex_);
    // canAddOutput locks outputsMutex_, which is not recursive, so it has to run before the block
    // below takes it. mutex_, held throughout, keeps a second video output from being added in
    // between.
    if (!canAddOutput(output)) return;
    {
        std::lock_guard outputs(outputsMutex_);
        videoOutput_ = std::move(output);
    }
    applyLocked();
}

void CaptureSession::addOutput(std::shared_ptr<CaptureAudioDataOutput> output) {
    std::lock_guard outputs(outputsMutex_);
    // Checked inline because canAddOutput would lock outputsMutex_ again and deadlock. No device
    // setting depends on the audio output, so there is nothing to apply.
    if (output && !audioOutput_) audioOutput_ = std::move(output);
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) {
    std::lock_guard outputs(outputsMutex_);
    // The camera keeps running and deliverFrame discards its frames. If the output had asked for
    // full range, the next applyLocked sees the video-range default instead and restarts the
    // camera.
    if (output == videoOutput_) videoOutput_.reset();
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureAudioDataOutput>& output) {
    std::lock_guard outputs(outputsMutex_);
    if (output == audioOutput_) audioOutput_.reset();
}

void CaptureSession::startRunning() {
    Result<void> started;
    {
        std::lock_guard lock(mutex_);
        if (*running_) return;
        *running_ = true;
        // running_ is already true, so frames that arrive before startCapture returns pass the
        // check in deliverFrame. If the microphone then fails, the camera is stopped again too.
        started = startCameraLocked();
        if (started) started = startMicrophoneLocked();
        if (!started) {
            *running_ = false;
            stopDevicesLocked();
        }
    }
    auto self = std::static_pointer_cast<CaptureSession>(shared_from_this());
    if (!started) {
        logError("capture", "the session could not start: " + started.error().message);
        Dictionary info;
        info[kCaptureSessionErrorKey] = Value(started.error().message);
        NotificationCenter::defaultCenter().post(kCaptureSessionRuntimeErrorNotification, self, std::move(info));
        return;
    }
    NotificationCenter::defaultCenter().post(kCaptureSessionDidStartRunningNotification, self);
}

void CaptureSession::cameraLost(const std::shared_ptr<CaptureDevice>& camera, const Error& error) {
    {
        std::lock_guard lock(mutex_);
        // A camera that no longer exists arrives here as null, which must not match an empty
        // runningCamera_.
        if (!*running_ || !camera || camera != runningCamera_) return;  // stopped or switched since
        *running_ = false;
        stopDevicesLocked();
    }
    logError("capture", "the camera stopped: " + error.message);
    auto self = std::static_pointer_cast<CaptureSession>(shared_from_this());
    Dictionary info;
    info[kCaptureSessionErrorKey] = Value(error.message);
    auto& center = NotificationCenter::defaultCenter();
    center.post(kCaptureSessionRuntimeErrorNotification, self, std::move(info));
    center.post(kCaptureSessionDidStopRunningNotification, self);
}

void CaptureSession::stopRunning() {
    {
        std::lock_guard lock(mutex_);
        if (!*running_) return;
        *running_ = false;
        stopDevicesLocked();
    }
    NotificationCenter::defaultCenter().post(kCaptureSessionDidStopRunningNotification,
                                             std::static_pointer_cast<CaptureSession>(shared_from_this()));
}

// Brings the running devices in line with the inputs, the preset and the pixel format.
void CaptureSession::applyLocked() {
    // Nothing is lost by returning here: the commit calls this again, and startRunning reads the
    // current settings itself.
    if (!*running_ || configurationDepth_ > 0) return;
    auto camera = cameraInput_ ? cameraInput_->camera() : nullptr;
    std::shared_ptr<CaptureVideoDataOutput> output;
    {
        std::lock_guard outputs(outputsMutex_);
        output = videoOutput_;
    }
    // The fallback must match the one in startCameraLocked, or a session without a video output
    // would restart its camera at every change.
    auto format = output ? output->pixelFormat() : CapturePixelFormat::VideoRangeNV12;
    int rate = camera ? camera->activeFrameRate() : 0;
    // Size, format and rate are fixed when capture starts, so going from 640x480 to 1280x720
    // restarts even the same camera.
    if (camera != runningCamera_ || preset_ != runningPreset_ || format != runningFormat_ ||
        rate != runningFrameRate_) {
        if (runningCamera_) runningCamera_->stopCapture();
        runningCamera_.reset();
        // A failure here is only logged and the session runs on. runningCamera_ stays empty, so
        // the next change tries the camera again.
        if (auto started = startCameraLocked(); !started)
            logError("capture", "the camera could not start: " + started.error().message);
    }
    auto microphone = microphoneInput_ ? microphoneInput_->microphone() : nullptr;
    if (microphone != runningMicrophone_) {
        if (runningMicrophone_) runningMicrophone_->stopCapture();
        runningMicrophone_.reset();
        if (auto started = startMicrophoneLocked(); !started)
            logError("capture", "the microphone could not start: " + started.error().message);
    }
}

Result<void> CaptureSession::startCameraLocked() {
    auto camera = cameraInput_ ? cameraInput_->camera() : nullptr;
    // Preset and format are recorded even without a camera, so that applyLocked does not take them
    // for a change later.
    runningPreset_ = preset_;
    {
        std::lock_guard outputs(outputsMutex_);
        runningFormat_ = videoOutput_ ? videoOutput_->pixelFormat() : CapturePixelFormat::VideoRangeNV12;
    }
    // No camera is not an error: a session with just a microphone starts normally.
    if (!camera) return {};
    Size size{640, 480};
    presetSize(preset_, size);
    runningFrameRate_ = camera->activeFrameRate();
    // A camera lost on its own thread is dealt with on the main thread, which may stop it.
    auto lost = [weak = weak_from_this(), device = std::weak_ptr<CaptureDevice>(camera)](Error error) {
        // Both pointers are weak, so a waiting report keeps neither the session nor the camera
        // alive.
        RunLoop::main().post([weak, device, error] {
            if (auto self = std::static_pointer_cast<CaptureSession>(weak.lock()))
                self->cameraLost(device.lock(), error);
        });
    };
    auto started = camera->startCapture(
        size.width, size.height, runningFormat_, runningFrameRate_,
        [this](CameraFrame frame) { deliverFrame(std::move(frame)); }, std::move(lost));
    // Set only on success, so stopDevicesLocked never stops a camera that failed to start.
    if (started) runningCamera_ = camera;
    return started;
}

Result<void> CaptureSession::startMicrophoneLocked() {
    auto microphone = microphoneInput_ ? microphoneInput_->microphone() : nullptr;
    if (!microphone) return {};
    auto started = microphone->startCapture([this](AudioSamples buffer) { deliverAudio(std::move(buffer)); });
    if (started) runningMicrophone_ = microphone;
    return started;
}

void CaptureSession::stopDevicesLocked() {
    // Either may be empty, after a partial start or an earlier stop, so calling this twice does no
    // harm.
    if (runningCamera_) runningCamera_->stopCapture();
    if (runningMicrophone_) runningMicrophone_->stopCapture();
    runningCamera_.reset();
    runningMicrophone_.reset();
}

void CaptureSession::deliverFrame(CameraFrame frame) {
    // Must not take mutex_: a thread that holds it may be inside stopCapture, waiting for this
    // one.
    if (!*running_) return;
    std::shared_ptr<CaptureVideoDataOutput> output;
    {
        std::lock_guard outputs(outputsMutex_);
        // The copy keeps the output alive through deliver even if removeOutput runs meanwhile, and
        // lets outputsMutex_ go before the output takes its own lock.
        output = videoOutput_;
    }
    if (output) output->deliver(std::move(frame), running_);
}

void CaptureSession::deliverAudio(AudioSamples buffer) {
    if (!*running_) return;
    std::shared_ptr<CaptureAudioDataOutput> output;
    {
        std::lock_guard outputs(outputsMutex_);
        output = audioOutput_;
    }
    if (output) output->deliver(std::move(buffer), running_);
}

}  // namespace platform
