/*
 * Hosts the table of a topic's detail screen and rebuilds its refresh views around each reload.
 * layoutSubviewsWithFrame sets the size and creates the table; after that refreshTableView closes
 * a finished load: it reloads the rows, clears the loading flags and places a new header and, if
 * hasNextPage says so, a new footer. Scroll events pass to whichever refresh views exist, which
 * have this view as their delegate.
 */
#include "app/topics/VQTopicDetailBaseView.h"

#include <algorithm>
#include <exception>

#include "app/services/TableViewAdditional.h"
#include "platform/foundation/Log.h"

namespace tavo {

using namespace platform;

VQTopicDetailBaseView::~VQTopicDetailBaseView() {
    if (videoTableView_) {
        videoTableView_->setDataSource({});
        videoTableView_->setDelegate({});
    }
}

void VQTopicDetailBaseView::layoutSubviewsWithFrame(const Rect& frame) {
    // The frame comes first because initTableView sizes the table from the bounds. Each call makes
    // another table, so one call per view is expected.
    setFrame(frame);
    initTableView();
}

void VQTopicDetailBaseView::initTableView() {
    const Rect bounds = this->bounds();
    videoTableView_ = make<TableView>(Rect{0, 0, bounds.width(), bounds.height()}, TableViewStyle::Plain);
    videoTableView_->setBackgroundColor(Color::rgb255(236, 236, 236));
    videoTableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    TableViewAdditional::setTableViewTabType(*videoTableView_, kSortLatest);
    videoTableView_->setDataSource(weakFromThis<VQTopicDetailBaseView>());
    videoTableView_->setDelegate(weakFromThis<VQTopicDetailBaseView>());
    addSubview(videoTableView_);
}

void VQTopicDetailBaseView::refreshTableView() {
    if (!videoTableView_) return;
    // A standard exception from the reload is logged and goes no further, so the flags and refresh
    // views below are still reset.
    try {
        videoTableView_->reloadData();
    } catch (const std::exception& failure) {
        logError("topics", std::string("ex:") + failure.what());
    }
    if (auto section = currentSectionInfo()) {
        section->isHeaderLoading = false;
        section->isFooterLoading = false;
    }
    TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, false);
    TableViewAdditional::setFooterRefreshLoading(*videoTableView_, false);
    // Both views hear of the end while they still exist; they are replaced or removed just below.
    if (refreshTableFooterView_)
        refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    if (refreshTableHeaderView_)
        refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    addTableHeaderView();
    removeFooterView();
    // Runs after the reload, since the footer's place depends on the new content height.
    if (hasNextPage()) addTableFooterView();
}

void VQTopicDetailBaseView::addTableHeaderView() {
    if (refreshTableHeaderView_) refreshTableHeaderView_->removeFromSuperview();
    const double height = videoTableView_->bounds().height();
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, bounds().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<VQTopicDetailBaseView>());
    videoTableView_->addSubview(refreshTableHeaderView_);
}

void VQTopicDetailBaseView::removeFooterViewWhenFinishedLoading() {
    if (refreshTableFooterView_)
        refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    removeFooterView();
}

void VQTopicDetailBaseView::removeFooterView() {
    if (!refreshTableFooterView_) return;
    refreshTableFooterView_->removeFromSuperview();
    // Dropping the pointer is what stops the scroll callbacks, which test only for null.
    refreshTableFooterView_.reset();
}

void VQTopicDetailBaseView::addTableFooterView() {
    removeFooterView();
    const double height = videoTableView_->bounds().height();
    // A short list must not pull the footer into sight: with content 300 high in a view of 600 the
    // footer starts at 600, with content of 900 it starts at 900.
    const double top = std::max(videoTableView_->contentSize().height, bounds().height());
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame({0, top, bounds().width(), height});
    refreshTableFooterView_->setDelegate(weakFromThis<VQTopicDetailBaseView>());
    videoTableView_->addSubview(refreshTableFooterView_);
}

void VQTopicDetailBaseView::scrollViewDidScroll(ScrollView& scrollView) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void VQTopicDetailBaseView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace tavo
