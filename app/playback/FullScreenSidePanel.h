#pragma once
// The full-screen player's side panel (the video's details or its related videos) beside
// the column of side buttons: a button opens its page and moves the column to the panel's
// edge, pausing the video; closing puts the column back and resumes the video when it
// played before the panel opened. Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace tavo {

class VQFullScreenQualityView;
class VQFullScreenRightPanelView;
class VQFullScreenRightView;

class FullScreenSidePanel {
public:
    FullScreenSidePanel(std::shared_ptr<VQFullScreenRightView> column,
                        std::shared_ptr<VQFullScreenRightPanelView> panel);

    // Opens the panel on `page` over `root`, or closes it when `pressed` shows its page
    // already (`other` is the button of the other page).
    void toggle(platform::View& root, platform::Button& pressed, platform::Button& other, int page);
    void close();
    // Closes the panel and the quality picker without touching playback.
    void closeWithPicker(VQFullScreenQualityView& picker);

private:
    double restX() const;
    void moveColumn(double x);

    std::shared_ptr<VQFullScreenRightView> column_;
    std::shared_ptr<VQFullScreenRightPanelView> panel_;
};

}  // namespace tavo
