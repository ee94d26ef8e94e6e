#pragma once
// The full-screen player's side panel (the video's details or its related videos) beside
// the column of side buttons: a button opens its page and moves the column to the panel's
// edge, pausing the video; closing puts the column back and resumes the video when it
// played before the panel opened. The column's buttons then show which page is open.
// Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/View.h"

namespace tavo {

class FullScreenBars;
class VQFullScreenQualityView;
class VQFullScreenRightPanelView;

class FullScreenSidePanel {
public:
    // The column is the bars' side buttons; the bars must outlive the part.
    explicit FullScreenSidePanel(const FullScreenBars& bars) : bars_(bars) {}

    // Binds the panel to its outlet name; the part must then stay in place.
    void bind(platform::OutletTable& outlets);
    const std::shared_ptr<VQFullScreenRightPanelView>& panel() const { return panel_; }

    // Opens the details or the related page over `root`, or closes the panel when that
    // page shows already.
    void toggleDetails(platform::View& root);
    void toggleRelated(platform::View& root);
    void close();
    // Closes the panel and the quality picker without touching playback.
    void closeWithPicker(VQFullScreenQualityView& picker);

private:
    // Opens the panel on `page`, or closes it when `pressed` shows its page already
    // (`other` is the button of the other page).
    void toggle(platform::View& root, platform::Button& pressed, platform::Button& other, int page);
    void closePanel();
    double restX() const;
    void moveColumn(double x);

    const FullScreenBars& bars_;
    std::shared_ptr<VQFullScreenRightPanelView> panel_;
};

}  // namespace tavo
