#include "app/playback/FullScreenSidePanel.h"

#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/playback/VQFullScreenRightView.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"

namespace tavo {

FullScreenSidePanel::FullScreenSidePanel(std::shared_ptr<VQFullScreenRightView> column,
                                         std::shared_ptr<VQFullScreenRightPanelView> panel)
    : column_(std::move(column)), panel_(std::move(panel)) {}

// The column's x while no panel is open.
double FullScreenSidePanel::restX() const { return fullscreen::isTallScreen() ? 517 : 429; }

void FullScreenSidePanel::moveColumn(double x) {
    auto frame = column_->frame();
    column_->setFrame({x, frame.y(), frame.width(), frame.height()});
}

void FullScreenSidePanel::toggle(platform::View& root, platform::Button& pressed, platform::Button& other, int page) {
    if (pressed.tag() != VQFullScreenRightView::kClosed) {
        close();
        return;
    }
    panel_->setFrame({0, 0, 1024, 768});
    root.addSubview(panel_);
    moveColumn(fullscreen::isTallScreen() ? 44 : 135);
    root.bringSubviewToFront(column_.get());
    panel_->showView(page);
    auto player = VideoPlayer::sharedInstance();
    if (other.tag() == VQFullScreenRightView::kClosed)
        VQFullScreenActionManager::sharedInstance()->setIsPlayState(player->state() == VideoPlayer::kPlaying);
    player->pause();
}

void FullScreenSidePanel::close() {
    moveColumn(restX());
    panel_->removeFromPanel();
    if (VQFullScreenActionManager::sharedInstance()->isPlayState()) VideoPlayer::sharedInstance()->play();
}

void FullScreenSidePanel::closeWithPicker(VQFullScreenQualityView& picker) {
    if (column_->frame().x() < restX()) moveColumn(restX());
    if (panel_->superview()) panel_->removeFromPanel();
    if (picker.superview()) picker.removeFromPicker();
}

}  // namespace tavo
