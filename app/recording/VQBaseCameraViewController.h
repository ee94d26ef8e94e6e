#pragma once
// The base of the camera screen: it turns the capture source, the preview and the movie
// writer into a recorder. Portrait only, full screen, without a status bar.
//
// - It owns one VexoVideoCamera (from setupCamera to uninstallCamera) and one VexoView (the
//   full-screen preview, fill mode 2, shown 0.1 s after the capture session starts).
// - It reads the accelerometer once a second while the screen is up and idle, to learn how
//   the phone is held (orientation 1 upright, 3 and 4 the two sideways holds; a phone held
//   upside down keeps the last of these). From that come the camera's output orientation,
//   the preview's rotation and the size of the recorded movie. The reading stops when a
//   recording is prepared, so a recording keeps the orientation it started with, pauses
//   included.
// - Each recording gets a new VQMovieWriter (readyToStartRecording), attached to the camera
//   as picture and sound target; start, pause, resume, end and cancel drive it, the pause,
//   resume and end at the capture time they happen (what was captured before still reaches
//   the file), and uninstalling the camera tells it no more is coming. The base is
//   the writer's delegate: it keeps the recorded length the writer reports (duration, set on
//   the main thread), and a subclass hears the outcome of each recording through the
//   delegate's movieRecordingCompleted and movieRecordingFailedWithError, on the main thread,
//   and acts on the file only then.
//
// Subclasses build the filter chain between camera, preview and writer, and override the
// operations marked virtual, calling the base's version from their own. Main thread, except
// setOrientation, which the accelerometer's queue calls too.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/recording/VQMovieWriter.h"
#include "app/recording/VQMovieWriterDelegate.h"
#include "app/recording/VexoVideoCamera.h"
#include "app/recording/VexoView.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"
#include "platform/services/MotionManager.h"

namespace tavo {

class VQBaseCameraViewController : public VQBaseViewController, public VQMovieWriterDelegate {
    TAVO_OBJECT(VQBaseCameraViewController, VQBaseViewController)
public:
    // How the phone is held.
    enum Orientation { kOrientationUnknown = 0, kUpright = 1, kUpsideDown = 2, kSidewaysXDown = 3, kSidewaysXUp = 4 };
    // Sides of the camera.
    enum Position { kBack = 1, kFront = 2 };

    VQBaseCameraViewController();
    ~VQBaseCameraViewController() override;

    // Whether the last camera a screen installed runs while its preview has shown no picture
    // yet (the subclass attaches the preview to its chain): a scripted run's quiet check waits
    // for that picture as for any other on its way. Main thread.
    static bool isOpening();
    // Observations and timers are tied to its identity.
    VQBaseCameraViewController(const VQBaseCameraViewController&) = delete;
    VQBaseCameraViewController& operator=(const VQBaseCameraViewController&) = delete;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void showPreviewView();
    // Compares on the calling thread; stores 1, 3 or 4 on the main thread's next turn.
    virtual void setOrientation(int orientation);
    // No movie address: NO. Otherwise YES when nothing is there, or when what is there could
    // be removed.
    bool checkMovieURL();
    void initMovieWriter();
    virtual void setupCamera(int position);
    virtual void uninstallCamera();
    void setupOrientationOfCamera();
    void readyToStartRecording();
    virtual void startRecording();
    virtual void pauseRecording();
    virtual void resumeRecording();
    virtual void cancelRecording();
    virtual void endRecording();
    virtual void setTorchMode(int mode);
    bool hasTorch() const;
    void toggleCameraPosition();
    void startMotion();
    void stopMotion();

    // VQMovieWriterDelegate: the length goes to setDuration on the main thread.
    void didFinishedVideoDuration(double seconds) override;
    void sessionStarted(const platform::Notification& notification);
    void sessionStopped(const platform::Notification& notification);

    const std::shared_ptr<VexoVideoCamera>& videoCamera() const { return videoCamera_; }
    const std::shared_ptr<VexoView>& previewView() const { return previewView_; }
    const std::shared_ptr<VQMovieWriter>& movieWriter() const { return movieWriter_; }
    const std::optional<std::filesystem::path>& movieURL() const { return movieURL_; }
    void setMovieURL(std::optional<std::filesystem::path> url) { movieURL_ = std::move(url); }
    int devicePosition() const { return devicePosition_; }
    void setDevicePosition(int position) { devicePosition_ = position; }
    int torchMode() const { return torchMode_; }
    double duration() const { return duration_; }
    virtual void setDuration(double seconds) { duration_ = seconds; }
    bool hasStartRecording() const { return hasStartRecording_; }
    void setHasStartRecording(bool started) { hasStartRecording_ = started; }
    bool beingRecorded() const { return beingRecorded_; }
    void setBeingRecorded(bool recording) { beingRecorded_ = recording; }
    int orientation() const { return orientation_; }
    // Kept for callers to come; nothing in the app calls it yet.
    const std::shared_ptr<platform::MotionManager>& ictrlCMManager() const { return ictrlCMManager_; }

private:
    void handleAcceleration(const std::optional<platform::Acceleration>& data,
                            const std::optional<platform::Error>& error);

    std::shared_ptr<VexoVideoCamera> videoCamera_;   // owned; none outside setupCamera … uninstallCamera
    std::shared_ptr<VexoView> previewView_;          // owned (and by the view tree)
    std::shared_ptr<VQMovieWriter> movieWriter_;     // the current or last recording's
    std::optional<std::filesystem::path> movieURL_;  // where the next recording goes; set by the subclass
    int devicePosition_ = kBack;
    int torchMode_ = 0;
    double duration_ = 0;
    bool hasStartRecording_ = false;
    bool beingRecorded_ = false;
    // Written on the main thread; read by the accelerometer's queue to compare.
    std::atomic<int> orientation_{kOrientationUnknown};
    bool tracking_ = false;  // main thread: readings are taken between startMotion and stopMotion
    // Main thread writes (each stopMotion), any caller of setOrientation reads: a store
    // posted before the tracking stopped does not land after it.
    std::atomic<int> trackingGeneration_{0};
    std::shared_ptr<platform::MotionManager> ictrlCMManager_;  // made on the first startMotion
    std::shared_ptr<platform::DispatchQueue> motionQueue_;     // where the readings are judged
    platform::Subscription sessionStartObservation_;
    platform::Subscription sessionStopObservation_;
};

}  // namespace tavo
