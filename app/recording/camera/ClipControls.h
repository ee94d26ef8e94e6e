#pragma once
// The camera's buttons as a clip goes: while frames are written the finish button is off,
// the camera switch hidden and, in a short clip, the torch too; once they stop, the switch
// and the torch (where the camera has one) come back and the finish button follows the
// clip's length. Main thread only.

#include "app/recording/camera/CamBottomView.h"
#include "app/recording/camera/CamTopView.h"

namespace tavo {

class ClipControls {
public:
    enum class Phase {
        Started,  // the effect button stays on in a long clip, whose filter may change
        Resumed,  // a short clip again: no effect while frames are written
        Stopped,  // paused, ended or reset
    };

    ClipControls(CamTopView& top, CamBottomView& bottom) : top_(top), bottom_(bottom) {}

    // `finishable`: the clip is paused and long enough (only read when stopped).
    void apply(Phase phase, int captureMode, bool hasTorch, bool finishable = false);
    // The torch button, shown where the camera has a torch unless a short clip is written.
    void showTorch(bool hasTorch, bool writingShortClip);

private:
    CamTopView& top_;
    CamBottomView& bottom_;
};

}  // namespace tavo
