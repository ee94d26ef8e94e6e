#pragma once
// The full-screen player's side panel: it holds one page at a time beside the column of
// side buttons, the video's details or its related list, each made on first use and kept,
// so switching and reopening keep their state. Its background (a closing control the
// player wires) covers the rest of the screen. While it is on screen the bars stay up.

#include <memory>

#include "platform/ui/Button.h"

namespace tavo {

class VideoInformationView;
class VideoRelatedView;
class VQFullScreenRelateView;

class VQFullScreenRightPanelView : public platform::View {
    TAVO_OBJECT(VQFullScreenRightPanelView, platform::View)
public:
    enum Page : int { kDetails = 0, kRelated = 1 };

    VQFullScreenRightPanelView() = default;
    explicit VQFullScreenRightPanelView(const platform::Rect& frame) : View(frame) {}

    // (95, 0, 473, 320) on the tall screen, (186, 0, 295, 320) otherwise.
    static platform::Rect pageFrame();

    void showView(int page);
    // Leaves the screen and tells the flag board that the panel is closed.
    void removeFromPanel();

    const std::shared_ptr<VideoInformationView>& fullScreenDetailView() const { return detailView_; }
    const std::shared_ptr<VQFullScreenRelateView>& fullScreenRelateView() const { return relateView_; }
    // The control behind the page that closes the panel.
    const std::shared_ptr<platform::Button>& closeControl() {
        assembleIfNeeded();
        return closeControl_;
    }

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::Button> closeControl_;
    std::shared_ptr<VideoInformationView> detailView_;    // made on first use
    std::shared_ptr<VQFullScreenRelateView> relateView_;  // made on first use
};

// Wraps the related list so that it can be made in code at the panel's size.
class VQFullScreenRelateView : public platform::View {
    TAVO_OBJECT(VQFullScreenRelateView, platform::View)
public:
    VQFullScreenRelateView() = default;
    explicit VQFullScreenRelateView(const platform::Rect& frame);

    void refreshData();
    const std::shared_ptr<VideoRelatedView>& videoRelatedView() const { return videoRelatedView_; }

protected:
    // The list, made once at the wrapper's size, loads the playing video's list.
    void assembleSubviews() override;

private:
    std::shared_ptr<VideoRelatedView> videoRelatedView_;
};

}  // namespace tavo
