#pragma once
// The column of the two side buttons of the full-screen player, 51 points wide: details and
// related videos. A button's tag is 0 while its panel is closed and -1 while it is open;
// the player wires their actions and toggles them through the fresh operations.

#include <memory>

#include "app/playback/VQFullScreenPartView.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQFullScreenRightView : public VQFullScreenPartView {
    TAVO_OBJECT(VQFullScreenRightView, VQFullScreenPartView)
public:
    static constexpr double kWidth = 51;
    static constexpr int kOpen = -1;
    static constexpr int kClosed = 0;

    VQFullScreenRightView() = default;
    explicit VQFullScreenRightView(const platform::Rect& frame) : VQFullScreenPartView(frame) {}

    void freshDetailView();
    void freshRelatedVideoView();
    void freshRightView();

    const std::shared_ptr<platform::Button>& detailButton() { return assembled(detailButton_); }
    const std::shared_ptr<platform::Button>& relatedVideoButton() { return assembled(relatedVideoButton_); }

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::Button> detailButton_;
    std::shared_ptr<platform::Button> relatedVideoButton_;
};

}  // namespace tavo
