#pragma once
// Interim form until its subsystem lands: the screen shows its title and goes back.

#include "app/kit/InterimScreen.h"

namespace tavo {

class VQMyUploadingVideosViewController : public InterimScreen {
    TAVO_OBJECT(VQMyUploadingVideosViewController, InterimScreen)
public:
    VQMyUploadingVideosViewController() : InterimScreen("", "未发布视频") {}
};

}  // namespace tavo
