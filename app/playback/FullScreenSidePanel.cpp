/*
 * Opens and closes the panel by the tag of the pressed button, moving the column of side buttons
 * along. Whether the video played before the opening is kept on the shared flag board, where
 * closePanel() reads it to resume. closePanel() leaves the column's buttons to its callers, which
 * refresh them afterwards.
 */
#include "app/playback/FullScreenSidePanel.h"

#include "app/playback/FullScreenBars.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/playback/VQFullScreenRightView.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"

namespace tavo {

void FullScreenSidePanel::bind(platform::OutletTable& outlets) { outlets.bind("fullScreenRightPanelView", panel_); }

// The column's x while no panel is open.
double FullScreenSidePanel::restX() const { return fullscreen::isTallScreen() ? 517 : 429; }

void FullScreenSidePanel::moveColumn(double x) {
    auto frame = bars_.right()->frame();
    bars_.right()->setFrame({x, frame.y(), frame.width(), frame.height()});
}

void FullScreenSidePanel::toggleDetails(platform::View& root) {
    auto& column = *bars_.right();
    // toggle() must see the tags as they were at the press, so the column is refreshed after it.
    toggle(root, *column.detailButton(), *column.relatedVideoButton(), VQFullScreenRightPanelView::kDetails);
    column.freshDetailView();
}

void FullScreenSidePanel::toggleRelated(platform::View& root) {
    auto& column = *bars_.right();
    toggle(root, *column.relatedVideoButton(), *column.detailButton(), VQFullScreenRightPanelView::kRelated);
    column.freshRelatedVideoView();
}

void FullScreenSidePanel::toggle(platform::View& root, platform::Button& pressed, platform::Button& other, int page) {
    if (pressed.tag() != VQFullScreenRightView::kClosed) {
        closePanel();
        return;
    }
    panel_->setFrame({0, 0, 1024, 768});
    root.addSubview(panel_);
    moveColumn(fullscreen::isTallScreen() ? 44 : 135);
    // The panel was added last, so the column goes in front of it again to stay in reach.
    root.bringSubviewToFront(bars_.right().get());
    panel_->showView(page);
    auto player = VideoPlayer::sharedInstance();
    // Stored only when no page was open, and before the pause below. In a change from details to
    // related the first opening has already paused the player, so storing its state again would
    // lose that it was playing.
    if (other.tag() == VQFullScreenRightView::kClosed)
        VQFullScreenActionManager::sharedInstance()->setIsPlayState(player->state() == VideoPlayer::kPlaying);
    player->pause();
}

void FullScreenSidePanel::close() {
    closePanel();
    bars_.right()->freshRightView();
}

void FullScreenSidePanel::closePanel() {
    moveColumn(restX());
    panel_->removeFromPanel();
    if (VQFullScreenActionManager::sharedInstance()->isPlayState()) VideoPlayer::sharedInstance()->play();
}

void FullScreenSidePanel::closeWithPicker(VQFullScreenQualityView& picker) {
    // A column at or beyond its resting place stays where it is, whereas closePanel() moves it in
    // either case.
    if (bars_.right()->frame().x() < restX()) moveColumn(restX());
    if (panel_->superview()) panel_->removeFromPanel();
    if (picker.superview()) picker.removeFromPicker();
    bars_.right()->freshRightView();
}

}  // namespace tavo
