/*
 * Gives a tag page its frame and a status overlay whose retry calls the page's refreshData; the
 * three setters do nothing until the overlay has been made.
 */
#include "app/discovery/tags/VQSubscriptionBaseView.h"

namespace tavo {

using namespace platform;

void VQSubscriptionBaseView::layoutSubviewsWithFrame(const Rect& frame) { setFrame(frame); }

void VQSubscriptionBaseView::initStausView() {
    if (statusView_) return;
    // Sized from the frame at this moment, so the page must be laid out first.
    statusView_ = VQStatusView::statusViewWithFrame({0, 0, frame().width(), frame().height()});
    // Weak, because the page owns the overlay and a strong capture would keep both alive.
    statusView_->setTouchEvent([weak = weakFromThis<VQSubscriptionBaseView>()] {
        if (auto page = weak.lock()) page->refreshData();
    });
    addSubview(statusView_);
}

void VQSubscriptionBaseView::setNoContentViewHidden(bool hidden) {
    if (statusView_) statusView_->setNoContentViewHidden(hidden);
}

void VQSubscriptionBaseView::setLoadingViewHidden(bool hidden) {
    if (statusView_) statusView_->setLoadingViewHidden(hidden);
}

void VQSubscriptionBaseView::setNoNetworkViewHidden(bool hidden) {
    if (statusView_) statusView_->setNoNetworkViewHidden(hidden);
}

}  // namespace tavo
