/*
 * Runs a list with a refresh header above its rows and a load-more footer below them. Scrolling of
 * the table arrives in the scroll callbacks, which pass it on to header and footer; when one of
 * these reports a trigger, refreshData or loadMoreData raises its loading flag. The flag stays up
 * until the matching finish method lowers it, so a subclass has to call finish after a failed
 * request too, or pulling starts no further load of that kind. The finish, footer and scroll code
 * uses the table without a null check and relies on viewDidLoad having run.
 */
#include "app/kit/TabSubBaseViewController.h"

#include <algorithm>

#include "platform/ui/TableViewCell.h"

namespace tavo {

using namespace platform;

// The three views are shared pointers and may outlive this controller if something else holds
// them, so they are detached from it here. Each may still be null: the first two when the view
// never loaded, the footer when no scroll asked for it.
TabSubBaseViewController::~TabSubBaseViewController() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
    if (refreshView_) refreshView_->setDelegate({});
    if (footerView_) footerView_->setDelegate({});
}

void TabSubBaseViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    auto& root = view();
    tableView_ = make<TableView>(root->bounds(), TableViewStyle::Plain);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    // Only the delegate is set here; a subclass that supplies rows also has to make itself the
    // data source.
    tableView_->setDelegate(weakFromThis<TabSubBaseViewController>());
    root->addSubview(tableView_);
    Rect frame = root->frame();
    // The header lies just above the first row, out of sight until the list is pulled down: with a
    // view 480 high it spans y -480 to 0.
    refreshView_ =
        VQRefreshTableHeaderView::initWithFrame({0, -tableView_->bounds().height(), frame.width(), frame.height()});
    refreshView_->setDelegate(weakFromThis<TabSubBaseViewController>());
    tableView_->addSubview(refreshView_);
}

void TabSubBaseViewController::refreshData() { refreshReloading_ = true; }

void TabSubBaseViewController::finishRefreshData() {
    // The flag drops before the header is told, so a loading query from the header during that
    // call already gets false.
    refreshReloading_ = false;
    refreshView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
    tableView_->reloadData();
}

void TabSubBaseViewController::loadMoreData() { moreReloading_ = true; }

void TabSubBaseViewController::finishLoadMoreData() {
    moreReloading_ = false;
    // No footer exists if a subclass started the load before any scroll asked for one.
    if (footerView_) footerView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
    tableView_->reloadData();
    // The reload can change the content height, so the footer leaves the table and the next scroll
    // that wants it places it afresh.
    removeFooterView();
}

void TabSubBaseViewController::setFooterView() {
    // Puts the footer below the rows, or below the visible area when the rows don't fill it: in a
    // table 480 high, content of 300 gives y 480 and content of 900 gives y 900.
    double y = std::max(tableView_->contentSize().height, tableView_->frame().height());
    if (!footerView_) {
        footerView_ =
            VQRefreshTableFooterView::initWithFrame({0, y, tableView_->frame().width(), view()->frame().height()});
        footerView_->setDelegate(weakFromThis<TabSubBaseViewController>());
        return;
    }
    footerView_->setFrame({0, y, tableView_->frame().width(), view()->bounds().height()});
    if (!footerView_->superview()) tableView_->addSubview(footerView_);
}

void TabSubBaseViewController::removeFooterView() {
    if (footerView_ && footerView_->superview()) footerView_->removeFromSuperview();
}

void TabSubBaseViewController::setViewHeight(float height) {
    Rect frame = view()->frame();
    view()->setFrame({frame.x(), frame.y(), frame.width(), height});
    if (tableView_) tableView_->setFrame(view()->bounds());
}

std::shared_ptr<TableViewCell> TabSubBaseViewController::cellForSection(std::size_t section, std::size_t row) const {
    // Null before viewDidLoad has made the table.
    return tableView_ ? tableView_->cellForRowAtIndexPath({section, row}) : nullptr;
}

void TabSubBaseViewController::observeValueForKeyPath(const std::string&, const Value& change) {
    Rect frame = view()->frame();
    view()->setFrame({frame.x(), frame.y(), frame.width(), static_cast<float>(change["new"].doubleValue())});
}

std::shared_ptr<TableViewCell> TabSubBaseViewController::cellForRowAtIndexPath(TableView& table, IndexPath) {
    // A blank default; the base reports no rows, so it matters only to a subclass that overrides
    // the row count but not this method.
    return make<TableViewCell>();
}

void TabSubBaseViewController::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    // Header and footer share this callback and are told apart by address. The flag check keeps a
    // second pull from starting the same load twice, while a refresh and a load-more may run side
    // by side.
    if (&view == refreshView_.get() && !refreshReloading_)
        refreshData();
    else if (&view == footerView_.get() && !moreReloading_)
        loadMoreData();
}

bool TabSubBaseViewController::vqRefreshTableHeaderDataSourceIsLoading(View& view) {
    if (&view == refreshView_.get()) return refreshReloading_;
    if (&view == footerView_.get()) return moreReloading_;
    return false;
}

void TabSubBaseViewController::scrollViewDidScroll(ScrollView& scrollView) {
    // Also covers the time before viewDidLoad, since a null table matches no scroll view.
    if (!isOwnTable(scrollView)) return;
    refreshView_->vqRefreshScrollViewDidScroll(scrollView);
    // Asked on every scroll, so the footer follows both a changed content height and a changed
    // answer from the subclass.
    if (shouldLoadMore())
        setFooterView();
    else
        removeFooterView();
    if (!moreReloading_ && footerView_) footerView_->vqRefreshScrollViewDidScroll(scrollView);
}

void TabSubBaseViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (!isOwnTable(scrollView)) return;
    if (!refreshReloading_) refreshView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (shouldLoadMore() && !moreReloading_ && footerView_) footerView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace tavo
