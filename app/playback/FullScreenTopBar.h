#pragma once
// A plain bar for the top of the full-screen player, made with a frame and nothing more:
// the player's own top bar is VQFullScreenTopView.

#include "platform/ui/View.h"

namespace tavo {

class FullScreenTopBar : public platform::View {
    TAVO_OBJECT(FullScreenTopBar, platform::View)
public:
    FullScreenTopBar() = default;
    explicit FullScreenTopBar(const platform::Rect& frame) : View(frame) {}
};

}  // namespace tavo
