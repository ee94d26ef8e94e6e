/*
 * Builds the shared skeleton of a favourites list: table, status overlay and API client, wired
 * back to this view through weak handles. layoutSubviewsWithFrame runs the set-up in order and
 * resets the paging values attached to the table. Subclasses supply the rows and the loading.
 */
#include "app/discovery/favourites/VQFavoriteBaseTableView.h"

#include "app/services/ProtocolTools.h"
#include "app/services/TableViewAdditional.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

using namespace platform;

VQFavoriteBaseTableView::~VQFavoriteBaseTableView() {
    if (protocols_) protocols_->cancelAllProtocolRequest();
}

// The order matters: the frame comes first because the table and overlay are sized from bounds,
// the overlay is added after the table so that it lies on top, and the paging values need the
// table to exist.
void VQFavoriteBaseTableView::layoutSubviewsWithFrame(const Rect& frame) {
    setFrame(frame);
    initTableView();
    initStausView();
    initProtocols();
    TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, false);
    TableViewAdditional::setPageIndex(*videoTableView_, 1);
    TableViewAdditional::setPageNumber(*videoTableView_, kPageSize);
    // No real list has a total of -1, so it cannot be mistaken for an empty list's 0.
    TableViewAdditional::setDataTotalCount(*videoTableView_, -1);
}

// A repeated call replaces the old table, which has to leave the view first or both would be
// stacked.
void VQFavoriteBaseTableView::initTableView() {
    if (videoTableView_) videoTableView_->removeFromSuperview();
    videoTableView_ = make<TableView>(bounds(), TableViewStyle::Plain);
    videoTableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    videoTableView_->setDataSource(weakFromThis<VQFavoriteBaseTableView>());
    videoTableView_->setDelegate(weakFromThis<VQFavoriteBaseTableView>());
    addSubview(videoTableView_);
}

void VQFavoriteBaseTableView::initStausView() {
    if (statusView_) statusView_->removeFromSuperview();
    statusView_ = VQStatusView::statusViewWithFrame(bounds());
    // This view owns the overlay, so a strong handle in its tap handler would keep both alive for
    // ever.
    statusView_->setTouchEvent([weak = weakFromThis<VQFavoriteBaseTableView>()] {
        if (auto list = weak.lock()) list->refreshData();
    });
    addSubview(statusView_);
}

void VQFavoriteBaseTableView::initProtocols() {
    // A second layout keeps the existing client, unlike the table and overlay, which are rebuilt.
    if (!protocols_) protocols_ = ProtocolTools::sharedProtocolTools();
    protocols_->setDelegate(weakFromThis<VQFavoriteBaseTableView>());
}

// This setter and the two after it use the overlay unchecked, so initStausView must have run.
void VQFavoriteBaseTableView::setNoContentViewHidden(bool hidden) { statusView_->setNoContentViewHidden(hidden); }

void VQFavoriteBaseTableView::setNoNetworkViewHidden(bool hidden) { statusView_->setNoNetworkViewHidden(hidden); }

void VQFavoriteBaseTableView::setLoadingViewHidden(bool hidden) { statusView_->setLoadingViewHidden(hidden); }

void VQFavoriteBaseTableView::viewWillDisappear() {
    if (statusView_) statusView_->releaseAllSubviews();
}

// A blank cell merely satisfies the data source; with zero rows reported here, a subclass has to
// override both methods together.
std::shared_ptr<TableViewCell> VQFavoriteBaseTableView::cellForRowAtIndexPath(TableView&, IndexPath) {
    return make<TableViewCell>();
}

void VQFavoriteBaseTableView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
}

}  // namespace tavo
