#pragma once
// The capture session: inputs (one camera, one microphone) feed outputs that hand samples to
// a receiver on a queue the receiver chose. As on the phone:
//
// - Changes between beginConfiguration and commitConfiguration take effect together at the
//   commit, so a camera switch (remove one input, add the other) inside a running session
//   stops the old camera and starts the new one without stopping the microphone.
// - The video output discards late frames: while the receiver still works on a frame, the
//   next one is dropped (a one-slot gate), so a slow receiver never builds a backlog.
//   Audio buffers are never dropped by the output; they go to their own queue.
// - Nothing is delivered while the session is not running, also what a device had in
//   flight when it stopped.
// - startRunning and stopRunning post "AVCaptureSessionDidStartRunningNotification" and
//   "AVCaptureSessionDidStopRunningNotification" (object: the session) on the calling
//   thread; a camera that cannot start posts "AVCaptureSessionRuntimeErrorNotification"
//   with the error's message under "AVCaptureSessionErrorKey" and the session does not run.
//   A camera lost while the session runs (unplugged, broken) stops the session: the same
//   notification, then the stop's, on the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Object.h"
#include "platform/media/CaptureDevice.h"

namespace platform {

inline constexpr const char* kCaptureSessionDidStartRunningNotification = "AVCaptureSessionDidStartRunningNotification";
inline constexpr const char* kCaptureSessionDidStopRunningNotification = "AVCaptureSessionDidStopRunningNotification";
inline constexpr const char* kCaptureSessionRuntimeErrorNotification = "AVCaptureSessionRuntimeErrorNotification";
inline constexpr const char* kCaptureSessionErrorKey = "AVCaptureSessionErrorKey";

// Presets: the picture size a camera delivers.
inline constexpr const char* kCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
inline constexpr const char* kCaptureSessionPreset352x288 = "AVCaptureSessionPreset352x288";
inline constexpr const char* kCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";

class CaptureInput {
public:
    static std::shared_ptr<CaptureInput> withCamera(std::shared_ptr<CaptureDevice> camera);
    static std::shared_ptr<CaptureInput> withMicrophone(std::shared_ptr<Microphone> microphone);

    const std::shared_ptr<CaptureDevice>& camera() const { return camera_; }
    const std::shared_ptr<Microphone>& microphone() const { return microphone_; }

private:
    std::shared_ptr<CaptureDevice> camera_;
    std::shared_ptr<Microphone> microphone_;
};

// What the video and the audio output share: a receiver and the queue it runs on.
template <typename Sample>
class CaptureDataOutput {
public:
    using Receiver = std::function<void(const Sample&)>;

    // The receiver runs on `queue` (which must outlive the session's running); none stops delivery.
    void setSampleBufferDelegate(Receiver receiver, DispatchQueue* queue) {
        std::lock_guard lock(mutex_);
        receiver_ = std::move(receiver);
        queue_ = queue;
    }

protected:
    // Hands the sample to the receiver's queue unless `admit` refuses it; `done` runs after
    // the receiver. Samples still queued when the session stops are not handed over.
    template <typename Admit, typename Done>
    void post(Sample sample, const std::shared_ptr<std::atomic<bool>>& running, Admit admit, Done done) {
        std::lock_guard lock(mutex_);
        if (!receiver_ || !queue_ || !admit()) return;
        queue_->async([receiver = receiver_, running, done, sample = std::move(sample)] {
            if (*running) receiver(sample);
            done();
        });
    }

private:
    std::mutex mutex_;
    Receiver receiver_;
    DispatchQueue* queue_ = nullptr;
};

class CaptureVideoDataOutput : public CaptureDataOutput<CameraFrame> {
public:
    void setAlwaysDiscardsLateVideoFrames(bool discards) { discardsLate_ = discards; }
    bool alwaysDiscardsLateVideoFrames() const { return discardsLate_; }
    // What the cameras behind this output can deliver (both NV12 ranges).
    std::vector<CapturePixelFormat> availablePixelFormats() const;
    void setPixelFormat(CapturePixelFormat format) { format_ = format; }
    CapturePixelFormat pixelFormat() const { return format_; }

    // Frames dropped because the receiver was still busy (late frames).
    std::uint64_t droppedFrameCount() const { return dropped_; }

private:
    friend class CaptureSession;
    void deliver(CameraFrame frame, const std::shared_ptr<std::atomic<bool>>& running);

    std::atomic<bool> discardsLate_{true};
    std::atomic<CapturePixelFormat> format_{CapturePixelFormat::VideoRangeNV12};
    std::shared_ptr<std::atomic<bool>> busy_ = std::make_shared<std::atomic<bool>>(false);
    std::atomic<std::uint64_t> dropped_{0};
};

class CaptureAudioDataOutput : public CaptureDataOutput<AudioSamples> {
private:
    friend class CaptureSession;
    void deliver(AudioSamples buffer, const std::shared_ptr<std::atomic<bool>>& running) {
        post(
            std::move(buffer), running, [] { return true; }, [] {});
    }
};

class CaptureSession final : public Object {
    TAVO_OBJECT(CaptureSession, Object)
public:
    CaptureSession() = default;
    ~CaptureSession() override;

    void beginConfiguration();
    void commitConfiguration();

    bool canSetSessionPreset(const std::string& preset) const;
    void setSessionPreset(const std::string& preset);
    std::string sessionPreset() const;

    // One camera input and one microphone input at most.
    bool canAddInput(const std::shared_ptr<CaptureInput>& input) const;
    void addInput(std::shared_ptr<CaptureInput> input);
    void removeInput(const std::shared_ptr<CaptureInput>& input);
    std::vector<std::shared_ptr<CaptureInput>> inputs() const;

    // One video output and one audio output at most.
    bool canAddOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) const;
    bool canAddOutput(const std::shared_ptr<CaptureAudioDataOutput>& output) const;
    void addOutput(std::shared_ptr<CaptureVideoDataOutput> output);
    void addOutput(std::shared_ptr<CaptureAudioDataOutput> output);
    void removeOutput(const std::shared_ptr<CaptureVideoDataOutput>& output);
    void removeOutput(const std::shared_ptr<CaptureAudioDataOutput>& output);

    void startRunning();
    void stopRunning();
    bool isRunning() const { return *running_; }

private:
    struct Size {
        int width;
        int height;
    };
    static bool presetSize(const std::string& preset, Size& size);
    void applyLocked();
    Result<void> startCameraLocked();
    Result<void> startMicrophoneLocked();
    void stopDevicesLocked();
    // Main thread.
    void cameraLost(const std::shared_ptr<CaptureDevice>& camera, const Error& error);
    void deliverFrame(CameraFrame frame);
    void deliverAudio(AudioSamples buffer);

    // Configuration; device threads never take it, so stopping a device may wait for them.
    mutable std::recursive_mutex mutex_;
    mutable std::mutex outputsMutex_;  // the outputs as the device threads read them
    int configurationDepth_ = 0;
    std::string preset_ = kCaptureSessionPreset640x480;
    std::shared_ptr<CaptureInput> cameraInput_;
    std::shared_ptr<CaptureInput> microphoneInput_;
    std::shared_ptr<CaptureVideoDataOutput> videoOutput_;
    std::shared_ptr<CaptureAudioDataOutput> audioOutput_;
    // What runs now, so a commit knows what changed.
    std::shared_ptr<CaptureDevice> runningCamera_;
    std::string runningPreset_;
    int runningFrameRate_ = 0;
    CapturePixelFormat runningFormat_ = CapturePixelFormat::VideoRangeNV12;
    std::shared_ptr<Microphone> runningMicrophone_;
    // Shared with the queued deliveries, which check it again when they run.
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace platform
