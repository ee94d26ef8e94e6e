/*
 * Keeps a table and its two refresh views in step with paged loading. A pull makes the header or
 * footer call back here, the overridden refreshData or loadMoreData sends the request, and the
 * matching finish method must be called once the answer is in, to clear the loading flag. init has
 * to come first, since the finish and add methods use the table without a check, and scroll events
 * must reach this object for the refresh views to react.
 */
#include "app/topics/VQTableView.h"

namespace tavo {

using namespace platform;

VQTableView::~VQTableView() {
    if (tableView_) tableView_->setDelegate({});
    if (refreshTableHeaderView_) refreshTableHeaderView_->setDelegate({});
    if (refreshTableFooterView_) refreshTableFooterView_->setDelegate({});
}

void VQTableView::init() {
    tableView_ = make<TableView>(Rect{}, TableViewStyle::Plain);
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
}

void VQTableView::refreshData() { refreshReloading_ = true; }

void VQTableView::finishRefreshData() {
    // The flag drops before the header is told, since the header can ask for it through
    // vqRefreshTableHeaderDataSourceIsLoading. The rows are reloaded before the footer is added,
    // because the footer's position comes from the content height.
    refreshReloading_ = false;
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
    tableView_->reloadData();
    addTableFooterView();
}

void VQTableView::loadMoreData() { moreReloading_ = true; }

void VQTableView::finishLoadMoreData() {
    moreReloading_ = false;
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
    tableView_->reloadData();
    addTableFooterView();
}

void VQTableView::addTableHeaderView() {
    if (!refreshTableHeaderView_) {
        // The frame is worked out once: at a table height of 500 the header spans -500 to 0, just
        // above the rows. The table therefore needs its real size before the first call.
        const double height = tableView_->bounds().height();
        refreshTableHeaderView_ =
            VQRefreshTableHeaderView::initWithFrame({0, -height, tableView_->frame().width(), height});
        refreshTableHeaderView_->setDelegate(weakFromThis<VQTableView>());
    }
    tableView_->addSubview(refreshTableHeaderView_);
}

void VQTableView::addTableFooterView() {
    // Removing sets moreReloading_ to true if a footer was showing, so the flag is cleared after
    // it, not before.
    removeTableFooterView();
    moreReloading_ = false;
    const double height = tableView_->bounds().height();
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame(
        {0, tableView_->contentSize().height, tableView_->frame().width(), height});
    refreshTableFooterView_->setDelegate(weakFromThis<VQTableView>());
    tableView_->addSubview(refreshTableFooterView_);
}

void VQTableView::removeTableFooterView() {
    if (!showsFooter()) return;
    moreReloading_ = true;
    refreshTableFooterView_->removeFromSuperview();
}

void VQTableView::removeTableHeaderView() {
    if (refreshTableHeaderView_) refreshTableHeaderView_->removeFromSuperview();
}

bool VQTableView::showsFooter() const {
    // A removed footer stays in its member, so the pointer alone does not tell; its superview must
    // be this table.
    return refreshTableFooterView_ && refreshTableFooterView_->superview().get() == tableView_.get();
}

void VQTableView::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    if (&view == refreshTableHeaderView_.get())
        refreshData();
    else if (&view == refreshTableFooterView_.get())
        loadMoreData();
}

bool VQTableView::vqRefreshTableHeaderDataSourceIsLoading(View& view) {
    if (&view == refreshTableHeaderView_.get()) return refreshReloading_;
    if (&view == refreshTableFooterView_.get()) return moreReloading_;
    return false;
}

void VQTableView::scrollViewDidScroll(ScrollView& scrollView) {
    if (refreshTableHeaderView_ && refreshTableHeaderView_->superview())
        refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (showsFooter()) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void VQTableView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_ && refreshTableHeaderView_->superview())
        refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (showsFooter()) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace tavo
