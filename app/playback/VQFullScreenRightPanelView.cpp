/*
 * Swaps two lazily made pages in front of a closing control that fills the panel. Showing one page
 * takes the other out of the tree but keeps the object, and each showing reloads the page for the
 * video now playing. Opening and removing the panel set and clear the same flag on the action
 * manager, so the panel should be closed through removeFromPanel.
 */
#include "app/playback/VQFullScreenRightPanelView.h"

#include "app/detail/VideoInformationView.h"
#include "app/detail/VideoRelatedView.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/player/VQFullScreenActionManager.h"

namespace tavo {

platform::Rect VQFullScreenRightPanelView::pageFrame() {
    // On the tall screen 95 + 473 = 568, so the page ends at the right edge of the landscape
    // width.
    return fullscreen::isTallScreen() ? platform::Rect{95, 0, 473, 320} : platform::Rect{186, 0, 295, 320};
}

void VQFullScreenRightPanelView::assembleSubviews() {
    closeControl_ = platform::make<platform::Button>();
    closeControl_->setTag(0);
    closeControl_->setBackgroundColor(platform::Color::white(0, 0.35));
    addSubview(closeControl_);
}

void VQFullScreenRightPanelView::layoutSubviews() {
    assembleIfNeeded();
    closeControl_->setFrame(bounds());
}

void VQFullScreenRightPanelView::showView(int page) {
    // The closing control must be in place before a page is added, or it would lie over the page
    // and take its touches.
    assembleIfNeeded();
    VQFullScreenActionManager::sharedInstance()->setIsRigthPanelShow(true);
    if (page == kRelated) {
        if (detailView_) detailView_->removeFromSuperview();
        if (relateView_)
            relateView_->removeFromSuperview();
        else
            relateView_ = platform::make<VQFullScreenRelateView>(pageFrame());
        addSubview(relateView_);
        relateView_->refreshData();
    } else if (page == kDetails) {
        if (relateView_) relateView_->removeFromSuperview();
        if (detailView_) {
            detailView_->removeFromSuperview();
        } else {
            detailView_ = platform::make<VideoInformationView>(pageFrame());
            // The type is chosen once, when the page is made, by the same screen test as its
            // frame.
            detailView_->setType(fullscreen::isTallScreen() ? 2 : 1);
        }
        addSubview(detailView_);
        detailView_->layoutMySelfView();
        detailView_->reloadDataWithPlayingVideo();
    }
}

void VQFullScreenRightPanelView::removeFromPanel() {
    removeFromSuperview();
    VQFullScreenActionManager::sharedInstance()->setIsRigthPanelShow(false);
}

VQFullScreenRelateView::VQFullScreenRelateView(const platform::Rect& frame) : View(frame) {
    setBackgroundColor(platform::Color::clear());
}

void VQFullScreenRelateView::assembleSubviews() {
    // The list takes the wrapper's size at this moment, so the wrapper needs its frame first;
    // showView passes it to the constructor.
    videoRelatedView_ = platform::make<VideoRelatedView>(platform::Rect{0, 0, bounds().width(), bounds().height()});
    addSubview(videoRelatedView_);
    videoRelatedView_->layoutMySelfView();
    videoRelatedView_->reloadDataWithPlayingVideo();
}

void VQFullScreenRelateView::refreshData() {
    assembleIfNeeded();
    videoRelatedView_->layoutMySelfView();
    videoRelatedView_->reloadDataWithPlayingVideo();
    // Scrolling comes after the reload so that it works on the rows of the new list.
    videoRelatedView_->tableViewScrollToPlayingIndex();
}

}  // namespace tavo
