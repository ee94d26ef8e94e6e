#pragma once
// Interim form until the full-screen player lands: its place in the modal stack, with its
// title and a way back; it plays nothing.

#include "app/shell/InterimScreen.h"

namespace tavo {

class VQFullScreenViewController : public InterimScreen {
    TAVO_OBJECT(VQFullScreenViewController, InterimScreen)
public:
    VQFullScreenViewController() : InterimScreen("", "全屏播放") {}

    // Leaves the application's modal stack and is dismissed.
    void backToLastVC(bool animated) {
        (void)animated;  // the interim screen always leaves animated
        goBack();
    }
};

}  // namespace tavo
