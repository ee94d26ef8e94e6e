/*
 * Turns refreshes and load-more pulls into numbered page requests and lays the answers out as a
 * two-tile table. A request computes its start and goes through the subclass's requestFrom; the
 * subclass then checks the answer with acceptsStart and passes it to landPage or failedAt. Both
 * sides share currentPage_, the number of pages landed since the last refresh, so it must change
 * only when a refresh starts or a page lands.
 */
#include "app/discovery/cloud/CloudPageBase.h"

#include "app/discovery/cloud/CloudKeys.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "app/services/AccountTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

constexpr std::size_t kCloudTilesPerRow = 2;

}  // namespace

void CloudPageBase::viewDidLoad() {
    TabSubBaseViewController::viewDidLoad();
    tableView()->setFrame(view()->bounds());
    tableView()->setDataSource(weakFromThis<CloudPageBase>());
}

void CloudPageBase::layoutPage() {
    // Signed out, with a status bar offset of 20, the top is 20 + 93 + 13 = 126; signed in it is
    // 113.
    double top = statusBarOffset() + kPageTop + (AccountTools::isLogin() ? 0 : kPromptRoom);
    // Before 7.0 the page stops 20 points short of the screen's bottom.
    double bottom = Tools::isSystemVersionAtLeast7() ? 0 : 20;
    double width = view()->superview() ? view()->superview()->bounds().width() : Screen::bounds().width();
    view()->setFrame({0, top, width, Screen::bounds().height() - top - bottom});
    tableView()->setFrame(view()->bounds());
}

void CloudPageBase::requestFirstPage() {
    if (!Tools::isNetworkAvailableAndShowToast()) {
        // No answer will come to end this refresh, so it is ended here.
        finishRefreshData();
        return;
    }
    // Must be zero before the request goes out: with 2 left here, acceptsStart would compare 0
    // with 60 and drop the new first page.
    currentPage_ = 0;
    requestFrom(0);
}

void CloudPageBase::requestNextPage() {
    if (!Tools::isNetworkAvailableAndShowToast()) {
        finishLoadMoreData();
        return;
    }
    // The count is not advanced until the page lands, so a failed request is repeated with the
    // same start.
    requestFrom(currentPage_ * cloud::kPageSize);
}

void CloudPageBase::resetPage() {
    dismissOverlays();
    items_.clear();
    tableView()->reloadData();
    layoutPage();
}

void CloudPageBase::loadFirstPageBehindOverlay() {
    if (!Tools::isNetworkAvailableAndShowToast()) {
        VQLoadingFailView::showForView(*view(), retryAction());
        return;
    }
    LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
    // Whoever handles the answer has to turn scrolling on again, as
    // PlayRecordViewController::getPlayRecordsComplete does.
    tableView()->setScrollEnabled(false);
    refreshData();
}

bool CloudPageBase::acceptsStart(std::int64_t start) const {
    // A first page is awaited only from a refresh, which puts the paging back to none: one
    // that comes later (the page asks twice on its way in) would throw away the pages held
    // since, and drop the answer to the next page on its way.
    return start == static_cast<std::int64_t>(currentPage_) * cloud::kPageSize;
}

bool CloudPageBase::landPage(std::int64_t start, Videos page, const char* emptyMessage) {
    if (start == 0) items_.clear();
    bool any = !page.empty();
    for (auto& video : page) items_.push_back(std::move(video));
    if (start != 0)
        finishLoadMoreData();
    else
        finishRefreshData();
    if (!any) {
        isEnd_ = true;
        // An empty page proves the end, so the count held replaces whatever total was announced
        // before.
        totalCount_ = static_cast<std::int32_t>(items_.size());
        if (!items_.empty())
            Tools::showToast(cloud::kNoMoreContent, view());
        else
            VQErrorView::showForView(*view(), emptyMessage, {});
        return false;
    }
    isEnd_ = false;
    if (start == 0) {
        // A short page counts as a whole one: after 12 videos the next start is still 30, and only
        // an empty answer ends the list.
        currentPage_ = 1;
    } else {
        ++currentPage_;
        // The new rows come into view under the footer that brought them.
        Point offset = tableView()->contentOffset();
        tableView()->setContentOffset({offset.x, offset.y + VQRefreshArrowView::kThreshold}, false);
    }
    return true;
}

void CloudPageBase::failedAt(std::int64_t start) {
    if (start != 0) {
        finishLoadMoreData();
    } else {
        finishRefreshData();
        if (items_.empty()) VQLoadingFailView::showForView(*view(), retryAction());
    }
    Tools::showToast(shell::kLoadFailedRetry, view());
}

void CloudPageBase::dismissOverlays() {
    VQLoadingFailView::dismissForView(*view());
    LoadingViewUtil::dismissLoadingViewForView(*view());
    VQErrorView::dismissForView(*view());
}

Control::Action CloudPageBase::retryAction() {
    return [weak = weakFromThis<CloudPageBase>()](Control&) {
        if (auto page = weak.lock()) page->touchRefreshData();
    };
}

void CloudPageBase::touchRefreshData() {
    // Without a network the failure overlay stays up, so the retry remains within reach.
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    VQLoadingFailView::dismissForView(*view());
    LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
    refreshData();
    tableView()->setScrollEnabled(false);
}

std::shared_ptr<Video> CloudPageBase::videoOfTile(VideoCell& cell, std::uint32_t index) const {
    auto path = tableView() ? tableView()->indexPathForCell(cell) : std::nullopt;
    if (!path) return nullptr;
    // Row 3, tile 1 is position 7; in a list of seven that is past the end and gives null.
    std::size_t position = path->row * kCloudTilesPerRow + index;
    return position < items_.size() ? items_[position] : nullptr;
}

std::size_t CloudPageBase::numberOfRowsInSection(TableView&, std::size_t) {
    // Rounds up, so seven videos take four rows and none take zero.
    return (items_.size() + kCloudTilesPerRow - 1) / kCloudTilesPerRow;
}

double CloudPageBase::heightForRowAtIndexPath(TableView&, IndexPath) { return cloud::kTileRowHeight; }

std::shared_ptr<TableViewCell> CloudPageBase::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<VideoCell>(table.dequeueReusableCellWithIdentifier(tiles::kVideoCellIdentifier));
    if (!cell) {
        cell = VideoCell::initWithStyle(TableViewCellStyle::Default, tiles::kVideoCellIdentifier);
        cell->setDelegate(weakFromThis<CloudPageBase>());
    }
    std::size_t first = path.row * kCloudTilesPerRow;
    // The test comes before the subtraction because the sizes are unsigned and would wrap. In a
    // list of seven, row 3 starts at 6 and shows one tile.
    std::size_t count = first < items_.size() ? std::min(kCloudTilesPerRow, items_.size() - first) : 0;
    cell->setStyle(cloud::kTwoTileStyle, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        if (items_[first + i]) cell->setCellWith(*items_[first + i], static_cast<std::uint32_t>(i));
    }
    // Runs for reused cells too, which may still carry the state of their previous row.
    configureCell(*cell);
    return cell;
}

}  // namespace tavo
