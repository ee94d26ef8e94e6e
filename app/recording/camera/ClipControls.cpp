/*
 * Derives the state of four buttons from the clip's phase and capture mode in a single call, so
 * none keeps a setting from the phase before.
 */
#include "app/recording/camera/ClipControls.h"

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/MainThread.h"

namespace tavo {

void ClipControls::apply(Phase phase, int captureMode, bool hasTorch, bool finishable) {
    TAVO_ASSERT_MAIN_THREAD();
    const bool writing = phase != Phase::Stopped;
    const bool longClip = captureMode == VQCaptureModeProtocol::kLongClip;
    top_.finishBtn()->setEnabled(!writing && finishable);
    // A long clip passes false here, so its torch stays within reach while it is written.
    showTorch(hasTorch, writing && !longClip);
    top_.cameraToggleBtn()->setHidden(writing);
    bottom_.effectBtn()->setEnabled(phase == Phase::Stopped || (phase == Phase::Started && longClip));
}

void ClipControls::showTorch(bool hasTorch, bool writingShortClip) {
    top_.torchModeBtn()->setHidden(!hasTorch || writingShortClip);
}

}  // namespace tavo
