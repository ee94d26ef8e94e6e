#pragma once
// A clip on the camera screen, from the first press or the start button to its finish, its
// cancel or its failure: when it may start, what a pause, a resume and an end show, the count
// against its limits (3 to 15 seconds, a disk that fills up), the press and release that record
// a short clip, and the interruption alert that offers to keep a paused clip or shoot again.
//
// The clip acts on a recording only on the writer's report (see ClipOutcome). A camera that
// stops on its own (unplugged, broken) is let go: a clip in progress is paused and the alert
// shows; while idle a message says the camera failed. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/recording/camera/CameraAlerts.h"
#include "app/recording/camera/CameraBars.h"
#include "app/recording/camera/CameraEffects.h"
#include "app/recording/camera/CameraGestures.h"
#include "app/recording/camera/ClipOutcome.h"
#include "app/recording/VQBaseCameraViewController.h"

namespace tavo {

class CameraClip {
public:
    // The screen that records, as the clip sees it. The screen's recording operations hand off
    // to the clip, so the clip reaches the base camera's own steps through the `*Base` ones.
    class Host {
    public:
        virtual VQBaseCameraViewController& camera() = 0;
        virtual void startBase() = 0;
        virtual void pauseBase() = 0;
        virtual void resumeBase() = 0;
        virtual void endBase() = 0;
        virtual void cancelBase() = 0;
        virtual void setBaseDuration(double seconds) = 0;
        // The screen's own operations the clip's rules use.
        virtual int captureMode() const = 0;
        virtual CameraEffects::Context effectContext() const = 0;
        virtual void setupFilterNeedsPasterFilter(bool needsPaster) = 0;
        virtual void setEffectMode(int effectMode) = 0;
        virtual void setEditing(bool editing) = 0;
        virtual void setTopViewFinishBtnEnabled(bool enabled) = 0;
        virtual void dismissGuide() = 0;
        virtual void dismissCaptureModeGuide() = 0;
        virtual void showContinueGuide() = 0;
        // The alert's answers, which may come after the screen has gone.
        virtual void cancelRecording() = 0;
        virtual void finished() = 0;
        virtual std::weak_ptr<Host> weakHost() = 0;

    protected:
        ~Host() = default;
    };

    CameraClip(Host& host, CameraBars& bars, CameraEffects& effects, CameraGestures& gestures)
        : host_(host), bars_(bars), effects_(effects), gestures_(gestures) {}

    void start();
    void pause();
    void resume();
    void end();
    void cancel();
    void setDuration(double seconds);
    // Ends a clip long enough; the file is handed on once the writer reports it complete.
    void finish();
    // The press and hold of a short clip: a press starts or resumes it, a release pauses it.
    void press(platform::GestureState state);
    // A clip that failed or whose file could not be kept: the message, and the screen as before.
    void failed(const std::string& message);
    // Back with the camera after the app was away: a clip in progress asks what to do.
    void becomeActive();
    void cameraFailed(const platform::Notification& notification);
    void showInterruptionAlert();

    ClipOutcome& outcome() { return outcome_; }
    const ClipOutcome& outcome() const { return outcome_; }

private:
    // The screen as it is before a clip: after a cancel, a failed clip or a file not kept.
    void reset();
    // A clip exists, is paused and is long enough.
    bool canBeFinished() const;
    bool shortWithEffectStrip() const;

    Host& host_;
    CameraBars& bars_;
    CameraEffects& effects_;
    CameraGestures& gestures_;
    float minSeconds_ = 3.0f;
    float maxSeconds_ = 15.0f;
    CameraAlerts alerts_;
    ClipOutcome outcome_;
};

}  // namespace tavo
