#pragma once
// The embedded player's two bars, from its interface file: the top one with the back
// button (the title line joins it), and the bottom one with the full-screen button (the
// progress slider joins it). PlayerControlPanels slides them. Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class PlayerBars {
public:
    // Binds the bars to their outlet names; the part must then stay in place.
    void bind(platform::OutletTable& outlets);

    const std::shared_ptr<platform::View>& top() const { return top_; }
    const std::shared_ptr<platform::View>& bottom() const { return bottom_; }
    const std::shared_ptr<platform::Button>& fullscreenButton() const { return fullscreenButton_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }

    // Both bars (an ad shows its own views instead).
    void setHidden(bool hidden);
    void setBottomHidden(bool hidden);
    // The top bar shown in its place, whatever a slide left it at.
    void showTopInPlace();

private:
    std::shared_ptr<platform::View> top_;
    std::shared_ptr<platform::View> bottom_;
    std::shared_ptr<platform::Button> fullscreenButton_;
    std::shared_ptr<platform::Button> backButton_;
};

}  // namespace tavo
