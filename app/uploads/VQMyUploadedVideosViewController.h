#pragma once
// Interim form until its subsystem lands: the screen shows its title and goes back.

#include "app/kit/InterimScreen.h"

namespace tavo {

class VQMyUploadedVideosViewController : public InterimScreen {
    TAVO_OBJECT(VQMyUploadedVideosViewController, InterimScreen)
public:
    VQMyUploadedVideosViewController() : InterimScreen("", "我的视频") {}
};

}  // namespace tavo
