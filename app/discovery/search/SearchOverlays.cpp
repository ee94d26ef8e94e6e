/*
 * Builds the overlays on the screen's root view and switches between them by hiding them and
 * changing their order. The methods that show or report use the views untested, so the order of
 * calls matters: initStausView comes before initGuideView and the loading reports, initMyTagV
 * before showNoResults, and the guide exists before showGuideAgain or dismiss.
 */
#include "app/discovery/search/SearchOverlays.h"

#include "app/discovery/search/VQSearchTitleBar.h"

namespace tavo {

using namespace platform;

void SearchOverlays::initMyTagV(std::weak_ptr<void> target, std::function<void(const std::string&)> onHotWord) {
    if (allTagsV_) return;
    allTagsV_ = VQAllTagsControlView::sharedSubscriptionControlView();
    root_->addSubview(allTagsV_);
    allTagsV_->addSearchTarget(std::move(target), std::move(onHotWord));
    allTagsV_->layoutSubviewsWithFrame(
        {0, top_ + VQSearchTitleBar::kHeight, root_->bounds().width(), root_->bounds().height() - 20 - top_});
    allTagsV_->setHidden(true);  // the no-results panel, until a search finds nothing
}

void SearchOverlays::initStausView(std::function<void()> onTouch) {
    if (statusView_) return;
    const double top = top_ + VQSearchTitleBar::kHeight;
    statusView_ = VQStatusView::statusViewWithFrame({0, top, root_->bounds().width(), root_->bounds().height() - top});
    statusView_->setTouchEvent(std::move(onTouch));
    root_->addSubview(statusView_);
    statusView_->setLoadingViewHidden(true);
}

void SearchOverlays::initGuideView(std::weak_ptr<SearchGuideViewDelegate> delegate) {
    if (searchGuideV_) {
        // Cut off first, so that a late report from the old guide cannot reach the screen beside
        // the new one's.
        searchGuideV_->clearDelegates();
        searchGuideV_->removeFromSuperview();
    }
    searchGuideV_ = VQSearchGuideView::fromInterface();
    searchGuideV_->setDelegate(std::move(delegate));
    statusView_->setLoadingViewHidden(false);
    searchGuideV_->initUI(top_);
    root_->addSubview(searchGuideV_);
    // The guide was just added on top and would cover the loading state.
    root_->bringSubviewToFront(statusView_.get());
}

void SearchOverlays::placeOverlay(double y) {
    // The overlay keeps its bottom at the root's bottom: y = 64 in a root 480 high gives a height
    // of 416.
    statusView_->setFrame({0, y, root_->bounds().width(), root_->bounds().height() - y});
    root_->bringSubviewToFront(statusView_.get());
}

void SearchOverlays::reportDataResult(bool ok) {
    if (ok)
        statusView_->setLoadingViewHidden(true);
    else
        statusView_->setNoNetworkViewHidden(false);
}

void SearchOverlays::showNoResults() {
    allTagsV_->setNoSearchResultViewHidden(false);
    root_->bringSubviewToFront(allTagsV_.get());
    allTagsV_->viewWillAppear();
}

void SearchOverlays::showGuideAgain() {
    searchGuideV_->setHidden(false);
    root_->bringSubviewToFront(searchGuideV_.get());
    statusView_->setLoadingViewHidden(true);
    searchGuideV_->getLastestWords();
}

void SearchOverlays::settleLoading(bool bothFailed, double y) {
    statusView_->setLoadingViewHidden(true);
    // With just one part failed, the overlay stays where it was and shows no error.
    if (!bothFailed) return;
    placeOverlay(y);
    statusView_->setNoNetworkViewHidden(false);
}

void SearchOverlays::dismiss() {
    statusView_->setTouchEvent(nullptr);
    searchGuideV_->clearDelegates();
}

}  // namespace tavo
