#pragma once
// The source at the head of the camera's GPU chain. It owns the capture session with both
// cameras (an input made for each at creation), the microphone and the two data outputs,
// so that neither a switch of sides nor the start of a recording builds anything again:
// setDevicePosition swaps one stored input for the other inside the running session.
//
// - Camera frames (bi-planar 4:2:0, full range where the output offers it) arrive on the
//   high-priority camera queue. A one-slot gate, tried without waiting, drops a frame while
//   the previous one is still being processed, so capture never blocks and at most one
//   frame waits. A frame that passes is converted to RGB on the processing queue with the
//   matrix it was made with (BT.601 or BT.709) and handed to every target with the frame's
//   time.
// - Microphone buffers arrive on the low-priority audio queue and go straight on to the
//   audio target (the movie writer), on that queue.
// - Nothing is delivered while the session is not running.
// - Each target is given the output rotation (codes 0 to 7), which follows from the output
//   orientation, the side in use and its mirror flag, so that the frames leave the chain the
//   way up the phone is held. It is sent again whenever one of those changes.
//
// Configuration (creation, side switch, start, stop, targets) is for the main thread. The
// camera is always let go on the main thread, even when a frame in processing held the
// last reference.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "app/recording/FrameTiming.h"
#include "app/recording/VexoVideoCameraDelegate.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Object.h"
#include "platform/gl/YuvFrameSource.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/MediaTime.h"

namespace tavo {

class VQMovieWriter;

class VexoVideoCamera : public platform::Object, public platform::YuvFrameSource {
    TAVO_OBJECT(VexoVideoCamera, platform::Object)
    struct Passkey {};

public:
    // Interface orientations: how the frames should leave the camera.
    enum Orientation { kPortrait = 1, kPortraitUpsideDown = 2, kLandscapeRight = 3, kLandscapeLeft = 4 };

    // The 640×480 preset on the back camera.
    static std::shared_ptr<VexoVideoCamera> init();
    // None when there is no camera at `position`, no GPU, or the session refuses the video
    // output. A conversion program that does not link is logged and the camera made without
    // it: its frames are then dropped.
    static std::shared_ptr<VexoVideoCamera> initWithSessionPreset(std::string preset,
                                                                  platform::CaptureDevicePosition position);
    VexoVideoCamera(Passkey, std::shared_ptr<platform::ProcessingContext> context,
                    std::shared_ptr<platform::GLProgram> program);
    ~VexoVideoCamera() override;
    // The capture queues and the processing queue hold on to it.
    VexoVideoCamera(const VexoVideoCamera&) = delete;
    VexoVideoCamera& operator=(const VexoVideoCamera&) = delete;

    // Switches to the stored input of that side inside the running session.
    void setDevicePosition(platform::CaptureDevicePosition position);
    platform::CaptureDevicePosition cameraPosition() const;
    void startCameraCapture();
    void stopCameraCapture();
    // Kept for callers to come; nothing in the app calls these yet.
    void pauseCameraCapture() { capturePaused_ = true; }
    void resumeCameraCapture() { capturePaused_ = false; }
    // Makes an input for the other side's camera and swaps it in; the old one goes back when
    // the session refuses the new one.
    // Kept for callers to come; nothing in the app calls it yet.
    void rotateCamera();

    void setOutputImageOrientation(int orientation);
    // Kept for callers to come; nothing in the app calls it yet.
    int outputImageOrientation() const { return outputImageOrientation_; }
    void setHorizontallyMirrorFrontFacingCamera(bool mirror);
    // Kept for callers to come; nothing in the app calls it yet.
    bool horizontallyMirrorFrontFacingCamera() const { return horizontallyMirrorFrontFacingCamera_; }
    void setHorizontallyMirrorRearFacingCamera(bool mirror);
    // Kept for callers to come; nothing in the app calls it yet.
    bool horizontallyMirrorRearFacingCamera() const { return horizontallyMirrorRearFacingCamera_; }
    // The rotation the targets are given now.
    platform::ImageRotation outputRotation() const;

    // Stores the writer the microphone's buffers go to; it is asked for a sound track when it
    // has none yet. The session's audio input and output stay as they are.
    void setAudioEncodingTarget(std::shared_ptr<VQMovieWriter> target);
    std::shared_ptr<VQMovieWriter> audioEncodingTarget() const;

    // A target added is given the current output rotation at its index.
    using ImageOutput::addTarget;
    void addTarget(const std::shared_ptr<platform::ImageInput>& target, int textureIndex) override;

    // The capture outputs' deliveries, on their queues.
    void captureOutput(const platform::CameraFrame& frame);
    void captureOutput(const platform::AudioSamples& buffer);
    // Converts one camera frame and hands it on (processing queue, or any thread, which then
    // waits for it); dropped while capture is paused.
    void processVideoSampleBuffer(const platform::CameraFrame& frame);

    // The camera object's own frame durations: they do nothing (the rate goes to the device,
    // setFrameRate).
    // Kept for callers to come; nothing in the app calls these yet.
    void setActiveVideoMinFrameDuration(platform::MediaTime) {}
    void setActiveVideoMaxFrameDuration(platform::MediaTime) {}
    // The connection of the output that carries video: each output here has one connection,
    // and the video output stands for it; none once the outputs are removed.
    // Kept for callers to come; nothing in the app calls it yet.
    const std::shared_ptr<platform::CaptureVideoDataOutput>& videoCaptureConnection() const { return videoOutput_; }

    // Kept for callers to come; nothing in the app calls these yet.
    void setCaptureSessionPreset(const std::string& preset);
    const std::string& captureSessionPreset() const { return captureSessionPreset_; }
    // Frames a second asked of the camera; 0 or less gives back the camera's own rate.
    void setFrameRate(int framesPerSecond);
    // Kept for callers to come; nothing in the app calls it yet.
    int frameRate() const { return frameRate_; }

    // Kept for callers to come; nothing in the app calls these yet.
    static bool isFrontFacingCameraPresent();
    static bool isBackFacingCameraPresent();

    // A microphone input and an audio output, when there is no audio output yet.
    // Kept for callers to come; nothing in the app calls it yet.
    bool addAudioInputsAndOutputs();
    // The reverse; false when there was no audio output.
    // Kept for callers to come; nothing in the app calls it yet.
    bool removeAudioInputsAndOutputs();
    void removeInputsAndOutputs();

    // Timing of the frame processing, logged per frame while on (the first five frames are
    // not timed).
    // Kept for callers to come; nothing in the app calls these yet.
    void setRunBenchmark(bool run) { runBenchmark_ = run; }
    bool runBenchmark() const { return runBenchmark_; }
    double averageFrameDurationDuringCapture() const;
    // Kept for callers to come; nothing in the app calls it yet.
    void resetBenchmarkAverage();

    const std::shared_ptr<platform::CaptureSession>& captureSession() const { return captureSession_; }
    const std::shared_ptr<platform::CaptureDevice>& inputCamera() const { return inputCamera_; }
    bool captureAsYUV() const { return captureAsYUV_; }
    bool isFullYUVRange() const { return isFullYUVRange_; }
    double startingCaptureTime() const { return startingCaptureTime_; }
    std::shared_ptr<VexoVideoCameraDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VexoVideoCameraDelegate> delegate);

private:
    bool setUp(const std::string& preset, platform::CaptureDevicePosition position);
    void attachAudio();
    void updateOrientationSendToTargets();

    // Configuration: main thread.
    std::shared_ptr<platform::CaptureSession> captureSession_;
    std::string captureSessionPreset_;
    std::shared_ptr<platform::CaptureDevice> backCamera_;
    std::shared_ptr<platform::CaptureDevice> frontCamera_;
    std::shared_ptr<platform::CaptureInput> backInput_;
    std::shared_ptr<platform::CaptureInput> frontInput_;
    std::shared_ptr<platform::CaptureInput> videoInput_;
    std::shared_ptr<platform::CaptureDevice> inputCamera_;  // the device of videoInput_
    std::shared_ptr<platform::CaptureVideoDataOutput> videoOutput_;
    std::shared_ptr<platform::Microphone> microphone_;
    std::shared_ptr<platform::CaptureInput> audioInput_;
    std::shared_ptr<platform::CaptureAudioDataOutput> audioOutput_;
    int outputImageOrientation_ = kPortrait;
    bool horizontallyMirrorFrontFacingCamera_ = false;
    bool horizontallyMirrorRearFacingCamera_ = false;
    int frameRate_ = 0;
    double startingCaptureTime_ = 0;
    bool captureAsYUV_ = true;
    bool isFullYUVRange_ = false;

    platform::DispatchQueue* cameraQueue_ = nullptr;  // the high-priority global queue
    platform::DispatchQueue* audioQueue_ = nullptr;   // the low-priority global queue
    platform::Semaphore frameGate_{1};                // taken from the camera queue, given back after processing
    std::atomic<bool> capturePaused_{false};

    // Processing queue.
    platform::ImageRotation outputRotation_ = platform::ImageRotation::None;
    platform::YuvMatrix preferredConversion_ = platform::YuvMatrix::BT709;
    int imageBufferWidth_ = 0;
    int imageBufferHeight_ = 0;
    std::atomic<bool> runBenchmark_{false};
    FrameTiming frameTiming_;

    mutable std::mutex linksMutex_;  // the main thread sets these, the capture queues read them
    std::shared_ptr<VQMovieWriter> audioEncodingTarget_;
    std::weak_ptr<VexoVideoCameraDelegate> delegate_;
};

}  // namespace tavo
