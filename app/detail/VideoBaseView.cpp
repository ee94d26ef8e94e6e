/*
 * Gives a detail page what it shares with its siblings: one status view for the loading, empty and
 * no-network states, and reports to the container or the delegate that are dropped when the
 * receiver is not there. When the playing video changes, the page reports it and then, by play
 * list type, reloads, hides the loading view or does nothing more. Reloading makes the page the
 * list's delegate, and the list's success or failure callback then settles the status view. The
 * status setters have no effect until layoutMySelfView has made that view.
 */
#include "app/detail/VideoBaseView.h"

#include "app/detail/DetailTexts.h"
#include "app/detail/VideoDetailView.h"
#include "app/player/PlayListManager.h"
#include "platform/foundation/NotificationCenter.h"

namespace tavo {

using namespace platform;

namespace {

bool isKind(const std::shared_ptr<View>& view, const char* className) { return view && view->isKindOfClass(className); }

}  // namespace

VideoBaseView::~VideoBaseView() {
    // Only this page's own claim is let go: while it is destroyed the list's weak
    // reference to it has already expired, and another page that reloaded later keeps
    // hearing the list.
    auto list = PlayListManager::sharedInstance();
    if (!list->delegate()) list->setDelegate({});
}

std::shared_ptr<VideoDetailView> VideoBaseView::container() const {
    auto parent = superview();
    return parent ? std::dynamic_pointer_cast<VideoDetailView>(parent->superview()) : nullptr;
}

bool VideoBaseView::grandparentIs(const char* className) const {
    auto parent = superview();
    return parent && isKind(parent->superview(), className);
}

void VideoBaseView::layoutMySelfView() { initStausView(); }

void VideoBaseView::initStausView() {
    auto parent = superview();
    Size parentSize = parent ? parent->bounds().size : Size{};
    // Later lay-outs just fit the existing view to the parent; without a parent its size becomes 0
    // by 0.
    if (statusView_) {
        statusView_->setFrame({0, 0, parentSize.width, parentSize.height});
        return;
    }
    // In the two full-screen panels, or without a parent, the page's own bounds give the size;
    // elsewhere the parent's do.
    bool inPanel = isKind(parent, "VQFullScreenRelateView") || isKind(parent, "VQFullScreenRightPanelView");
    Size size = inPanel || !parent ? bounds().size : parentSize;
    statusView_ = VQStatusView::statusViewWithFrame({0, 0, size.width, size.height});
    statusView_->setIsSupportRelatedView(true);
    statusView_->setTouchEvent([weak = weakFromThis<VideoBaseView>()] {
        if (auto self = weak.lock()) self->noContentNeedRefreshData();
    });
    addSubview(statusView_);
}

void VideoBaseView::setNoContentViewHidden(bool hidden) {
    if (!statusView_) return;
    bringSubviewToFront(statusView_.get());
    statusView_->setNoContentViewHidden(hidden);
    // One status view serves the empty and the no-network state, so each setter installs its own
    // handler: a tap here refreshes, while after setNoNetworkViewHidden it goes to
    // noNetNeedRefreshData, which reloads as well.
    statusView_->setTouchEvent([weak = weakFromThis<VideoBaseView>()] {
        if (auto self = weak.lock()) self->noContentNeedRefreshData();
    });
}

void VideoBaseView::setNoNetworkViewHidden(bool hidden) {
    if (!statusView_) return;
    bringSubviewToFront(statusView_.get());
    statusView_->setNoNetworkViewHidden(hidden);
    statusView_->setTouchEvent([weak = weakFromThis<VideoBaseView>()] {
        if (auto self = weak.lock()) self->noNetNeedRefreshData();
    });
}

void VideoBaseView::setLoadingViewHidden(bool hidden) {
    if (!statusView_) return;
    bringSubviewToFront(statusView_.get());
    statusView_->setLoadingViewHidden(hidden);
}

void VideoBaseView::noNetNeedRefreshData() {
    setLoadingViewHidden(false);
    if (auto area = container()) {
        area->reloadDataWithPlayingVideo();
        area->refreshDataWithPlayingVideo();
    }
}

void VideoBaseView::noContentNeedRefreshData() {
    setLoadingViewHidden(false);
    if (auto area = container()) area->refreshDataWithPlayingVideo();
}

void VideoBaseView::setVideoDetailVCRotateWithFlag(bool flag) {
    if (auto area = container()) area->setVideoDetailVCRotateWithFlag(flag);
}

void VideoBaseView::reloadDataWithPlayingVideo() {
    // The list reports to one delegate, so the page that reloaded last is the one that hears it.
    PlayListManager::sharedInstance()->setDelegate(
        std::static_pointer_cast<PlayListManagerDelegate>(sharedFromThis<VideoBaseView>()));
}

void VideoBaseView::initProtocols() {
    if (protocols_) return;
    protocols_ = ProtocolTools::sharedProtocolTools();
    protocols_->setDelegate(asProtocolDelegate());
}

void VideoBaseView::observePlayingVideoChange() {
    if (auto area = container()) area->observePlayingVideoChange();
    if (grandparentIs("VQFullScreenRightPanelView"))
        NotificationCenter::defaultCenter().post(kFullScreenPlayerVideoChange);
}

void VideoBaseView::setCommentNumber(std::int32_t number) {
    if (auto area = container()) area->setCommentTitleWithNumber(number);
}

void VideoBaseView::dealScrollViewTranslation(Point translation, Point contentOffset) {
    if (auto target = delegate()) target->scrollViewPanGesterTranslationPoint(translation, contentOffset);
}

void VideoBaseView::contentViewEnoughStateDownGesture() {
    if (auto target = delegate()) target->contentViewEnoughBigStateDownGesture();
}

void VideoBaseView::onPlayingVideoChanged() {
    observePlayingVideoChange();
    // Types 0, 1 and 4 show the loading view before the reload, which is virtual, so a page's own
    // version runs; an answer hides the view later. Types 2, 3 and 10 start no reload here, so the
    // loading view is hidden at once.
    switch (PlayListManager::sharedInstance()->videoType()) {
        case 0:
        case 1:
        case 4:
            setLoadingViewHidden(false);
            reloadDataWithPlayingVideo();
            break;
        case 2:
        case 3:
        case 10: setLoadingViewHidden(true); break;
        default: break;
    }
}

void VideoBaseView::onPlayListRequestSuccess() { setLoadingViewHidden(true); }

void VideoBaseView::onPlayListRequestFailed() { setNoNetworkViewHidden(false); }

// The video passed in is not looked at; the title follows the shared list's state.
std::string VideoBaseView::relatedTitleWithVideo(const std::shared_ptr<Video>&) {
    return PlayListManager::sharedInstance()->isSeries() ? detail::kSeriesTitle : detail::kRelatedVideosTitle;
}

}  // namespace tavo
