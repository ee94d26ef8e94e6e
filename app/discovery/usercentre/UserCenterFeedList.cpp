/*
 * Keeps the loading flags, the two refresh views and the table in step around the pager's
 * requests. A load starts by raising its flag, and the matching finish method lowers it, tells the
 * refresh view, reloads the table and places the footer again.
 */
#include "app/discovery/usercentre/UserCenterFeedList.h"

#include "app/services/Tools.h"

namespace tavo {

using namespace platform;

UserCenterFeedList::UserCenterFeedList(std::shared_ptr<TableView> table,
                                       std::shared_ptr<UserSubScriptionViewDataSource> feed,
                                       std::weak_ptr<VQRefreshTableDelegate> delegate, double width)
    : table_(std::move(table)), delegate_(std::move(delegate)), width_(width), pager_(std::move(feed)) {
    // Reads the member because the parameter has already been moved from.
    const double height = table_->frame().height();
    // A negative top of the table's own height puts the header's lower edge at content position 0,
    // out of sight until the table is pulled down.
    header_ = VQRefreshTableHeaderView::initWithFrame({0, -height, width_, height});
    header_->setDelegate(delegate_);
    table_->addSubview(header_);
}

void UserCenterFeedList::loadMore(ProtocolTools& protocol) {
    loadingMore_ = true;
    pager_.askNextPage(protocol);
}

void UserCenterFeedList::finishRefresh(bool feedShown) {
    refreshing_ = false;
    header_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_, Tools::isNetworkAvailable());
    // The reload comes before the footer is placed, since the footer takes its top from the
    // table's content height.
    table_->reloadData();
    addTableFooterView(feedShown);
}

void UserCenterFeedList::finishLoadMore(bool feedShown) {
    loadingMore_ = false;
    // There may be no footer by now, as a refresh that finished in between can have removed it.
    if (footer_) footer_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_, Tools::isNetworkAvailable());
    table_->reloadData();
    addTableFooterView(feedShown);
}

void UserCenterFeedList::addTableFooterView(bool feedShown) {
    if (footer_) {
        footer_->removeFromSuperview();
        footer_.reset();
    }
    if (!feedShown || !pager_.offersMore()) return;
    footer_ =
        VQRefreshTableFooterView::initWithFrame({0, table_->contentSize().height, width_, table_->frame().height()});
    footer_->setDelegate(delegate_);
    table_->addSubview(footer_);
}

void UserCenterFeedList::didScroll(ScrollView& scrollView) {
    header_->vqRefreshScrollViewDidScroll(scrollView);
    if (footer_) footer_->vqRefreshScrollViewDidScroll(scrollView);
}

void UserCenterFeedList::didEndDragging(ScrollView& scrollView) {
    header_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (footer_) footer_->vqRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace tavo
