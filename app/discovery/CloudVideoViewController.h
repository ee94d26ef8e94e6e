#pragma once
// Interim form until its subsystem lands: the cloud-play page, with its title and a way back.

#include "app/kit/InterimScreen.h"

namespace tavo {

class CloudVideoViewController : public InterimScreen {
    TAVO_OBJECT(CloudVideoViewController, InterimScreen)
public:
    CloudVideoViewController() : InterimScreen("", "云播放") {}
};

}  // namespace tavo
