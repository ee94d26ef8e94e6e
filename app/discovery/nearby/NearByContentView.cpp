/*
 * Shows the page's videos two to a row and turns pulls on the header or footer into refresh or
 * load-more calls on the page. The page fills dataArray() and then calls reloadData(), which also
 * makes or moves the footer. Each kind of pull has its own busy flag: the pull sets it, and until
 * the page answers with the matching complete call, further pulls of that kind are ignored. A
 * tapped tile is mapped back to its video and handed to the app to play.
 */
#include "app/discovery/nearby/NearByContentView.h"

#include <algorithm>

#include "app/discovery/cloud/CloudKeys.h"
#include "app/discovery/nearby/VQNearByThingsViewController.h"
#include "app/kit/AppContext.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

NearByContentView::~NearByContentView() {
    // tableView_ is null if build() never ran, and the footer is null until the first
    // reloadData(), hence the checks. Clearing the links stops a table or header that someone else
    // still holds from calling this view.
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
    if (refreshHeaderView_) refreshHeaderView_->setDelegate({});
    if (refreshFooterView_) refreshFooterView_->setDelegate({});
}

std::shared_ptr<NearByContentView> NearByContentView::initWithFrame(const Rect& frame) {
    auto list = make<NearByContentView>();
    list->setFrame(frame);
    list->build();
    return list;
}

void NearByContentView::build() {
    tableView_ = make<TableView>(bounds(), TableViewStyle::Plain);
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(weakFromThis<NearByContentView>());
    tableView_->setDelegate(weakFromThis<NearByContentView>());
    addSubview(tableView_);
    Rect table = tableView_->bounds();
    // A full table height above the first row, so the header is out of sight until the rows are
    // pulled down.
    refreshHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -table.height(), table.width(), table.height()});
    refreshHeaderView_->setDelegate(weakFromThis<NearByContentView>());
    tableView_->addSubview(refreshHeaderView_);
}

bool NearByContentView::pageHasMore() const {
    auto page = superViewController_.lock();
    return page && page->isHasMoreData();
}

void NearByContentView::showRefreshHeaderView() {
    refreshReloading_ = true;
    refreshHeaderView_->vqRefreshLoading(*tableView_);
}

void NearByContentView::refreshDataComplete() {
    refreshReloading_ = false;
    refreshHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void NearByContentView::loadMoreDataComplete() {
    moreReloading_ = false;
    if (refreshFooterView_) refreshFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void NearByContentView::loadMoreDataCompleteResultNoMoreVideos() {
    moreReloading_ = false;
    if (refreshFooterView_)
        refreshFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_,
                                                                            static_cast<float>(kFooterRoom));
    // Before 7.0 the kept inset already makes the room the content height was grown by.
    if (!Tools::isSystemVersionAtLeast7()) {
        // Takes back what one reloadData() added: 1035 becomes 1000 again.
        Size content = tableView_->contentSize();
        tableView_->setContentSize({content.width, content.height - kFooterRoom});
    }
}

void NearByContentView::reloadData() {
    tableView_->reloadData();
    // The content is grown before the footer is placed, as placeFooter() reads the new height. In
    // a 400-point table, 1000 points of rows become 1035 and the footer starts there; 300 points
    // become 335 and the footer starts at 400, below the visible area.
    Size content = tableView_->contentSize();
    tableView_->setContentSize({content.width, content.height + kFooterRoom});
    placeFooter();
}

void NearByContentView::placeFooter() {
    Rect table = tableView_->bounds();
    double y = std::max(tableView_->contentSize().height, table.height());
    if (!refreshFooterView_) {
        refreshFooterView_ = VQRefreshTableFooterView::initWithFrame({0, y, table.width(), table.height()});
        refreshFooterView_->setDelegate(weakFromThis<NearByContentView>());
        tableView_->addSubview(refreshFooterView_);
    }
    refreshFooterView_->setFrame({0, y, table.width(), table.height()});
}

void NearByContentView::updateFooterViewState(bool shown) {
    if (refreshFooterView_) refreshFooterView_->setHidden(!shown);
}

void NearByContentView::updateHeaderViewState(bool hidden) { refreshHeaderView_->setHidden(hidden); }

// Rounds up so that an odd last video gets a row of its own: 5 videos make 3 rows, none make 0.
std::size_t NearByContentView::numberOfRowsInSection(TableView&, std::size_t) { return (dataArray_.size() + 1) / 2; }

double NearByContentView::heightForRowAtIndexPath(TableView&, IndexPath) { return cloud::kTileRowHeight; }

std::shared_ptr<TableViewCell> NearByContentView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = std::dynamic_pointer_cast<VideoCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = VideoCell::initWithStyle(TableViewCellStyle::Default, kCellIdentifier);
        cell->setDelegate(weakFromThis<NearByContentView>());
    }
    std::size_t first = path.row * 2;
    // With 5 videos, row 2 starts at 4 and holds one tile. A row past the end holds none, and the
    // test keeps the unsigned subtraction from wrapping.
    std::size_t count = first < dataArray_.size() ? std::min<std::size_t>(2, dataArray_.size() - first) : 0;
    cell->setStyle(cloud::kTwoTileStyle, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        if (dataArray_[first + i]) cell->setCellWith(*dataArray_[first + i], static_cast<std::uint32_t>(i));
    }
    return cell;
}

void NearByContentView::scrollViewDidScroll(ScrollView& scrollView) {
    refreshHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    // The footer hears of scrolling only while the page has more, so a finished list does not
    // start another load.
    if (refreshFooterView_ && pageHasMore()) refreshFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void NearByContentView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    refreshHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshFooterView_ && pageHasMore()) refreshFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

void NearByContentView::selectedAtIndex(VideoCell& cell, std::uint32_t index) {
    auto path = tableView_->indexPathForCell(cell);
    if (!path) return;
    std::size_t perRow = VideoCell::itemCountForStyle(cell.style());
    std::size_t position = path->row * perRow + index;
    auto app = AppContext::shared();
    // The empty half of an odd last row gives a position past the end: at two tiles a row, row 2,
    // tile 1 of 5 videos is position 5, and nothing plays.
    if (position < dataArray_.size() && dataArray_[position] && app) app->playVideo(dataArray_[position]);
}

void NearByContentView::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    auto page = superViewController_.lock();
    if (!page) return;
    if (&view == refreshHeaderView_.get()) {
        if (refreshReloading_) return;
        refreshReloading_ = true;
        page->refreshData();
    } else if (&view == refreshFooterView_.get()) {
        if (moreReloading_ || !page->isHasMoreData()) return;
        // Set before the call, because loadMoreData() can finish at once, for instance without
        // network, and clears the flag itself; set afterwards, it would leave the footer busy.
        moreReloading_ = true;
        page->loadMoreData();
    }
}

bool NearByContentView::vqRefreshTableHeaderDataSourceIsLoading(View& view) {
    if (&view == refreshHeaderView_.get()) return refreshReloading_;
    if (&view == refreshFooterView_.get()) return moreReloading_;
    return false;
}

}  // namespace tavo
