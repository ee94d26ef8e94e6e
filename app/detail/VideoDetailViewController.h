#pragma once
// Interim form until its subsystem lands: the video page's place in the navigation; it plays nothing.

#include "app/shell/InterimScreen.h"

namespace tavo {

class VideoDetailViewController : public InterimScreen {
    TAVO_OBJECT(VideoDetailViewController, InterimScreen)
public:
    VideoDetailViewController() : InterimScreen("VideoDetailViewController", "视频详情") {}

    // Portrait lock until the page is shown.
    bool control() const { return control_; }
    void setControl(bool control) { control_ = control; }
    // Pushed on the root navigation controller (leaves by popping), or presented modally.
    bool isPush() const { return isPush_; }
    void setIsPush(bool isPush) { isPush_ = isPush; }
    // Leaves the page the way it came (popped or dismissed).
    void exit() { goBack(); }

private:
    bool control_ = false;  // main thread
    bool isPush_ = false;
};

}  // namespace tavo
