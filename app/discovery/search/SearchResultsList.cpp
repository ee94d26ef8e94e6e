/*
 * Runs the results table: the card panel, the pull-down header, the pull-up footer and the rows,
 * which show the pager's videos two by two in section 1. Scrolling and finishLoading use the
 * header untested, so addTableHeaderView comes before them, while the footer comes and goes with
 * footerRule and is tested each time. The card methods likewise need initImportantShow first, and
 * again after dropImportantShow.
 */
#include "app/discovery/search/SearchResultsList.h"

#include <string>

#include "app/discovery/search/SearchTexts.h"
#include "app/discovery/search/VQNormalCell.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kSortBarBottom = 88;  // title bar and sort bar
}  // namespace

void SearchResultsList::initImportantShow(std::weak_ptr<VQSearchImportantShowDelegate> delegate,
                                          std::weak_ptr<ViewController> parent) {
    if (importantShow_) {
        importantShow_->setDelegate({});
        importantShow_->removeFromSuperview();
    }
    importantShow_ = VQSearchImportantShow::fromInterface();
    importantShow_->setDelegate(std::move(delegate));
    importantShow_->setParentVC(std::move(parent));
    importantShow_->initUI();
}

void SearchResultsList::appendCards(const Array& cards, std::int64_t count) {
    // The count is the caller's and may differ from the number of cards held; countHeldCards is
    // the one that makes the two agree.
    importantShow_->setCount(count);
    importantShow_->array().insert(importantShow_->array().end(), cards.begin(), cards.end());
    reloadCards();
}

void SearchResultsList::countHeldCards() {
    importantShow_->setCount(static_cast<std::int64_t>(importantShow_->array().size()));
    reloadCards();
}

void SearchResultsList::reloadCards() {
    importantShow_->reloadData();
    showImportantShow();
}

void SearchResultsList::dropImportantShow() {
    if (importantShow_) importantShow_->removeFromSuperview();
    importantShow_.reset();
    // Also takes the header's height away, so cardsInView compares with 0 from here on.
    table_->setTableHeaderView(nullptr);
}

void SearchResultsList::footerRule() {
    if (pager_.offersMore())
        addTableFooterView();
    else
        removeFooterV();
}

void SearchResultsList::addSwipes(const std::function<void(SwipeDirection)>& onSwipe) {
    for (SwipeDirection direction : {SwipeDirectionRight, SwipeDirectionLeft}) {
        // The handler copies both the function and the direction, as it runs long after the loop
        // and the caller's argument are gone.
        auto swipe = make<SwipeGestureRecognizer>([onSwipe, direction](GestureRecognizer&) { onSwipe(direction); });
        swipe->direction = direction;
        table_->addGestureRecognizer(swipe);
    }
}

double SearchResultsList::sortOverlayTop(double top) const {
    // With top = 20 the overlay starts at 20 + 88 = 108, and lower by the count header's height
    // while the list is at its top.
    return top + kSortBarBottom + (isScrolledToTop() ? kCountHeaderHeight : 0);
}

bool SearchResultsList::cardsInView() const {
    const auto& header = table_->tableHeaderView();
    // Under a header 150 high, an offset of 149 still counts as in view and 150 does not. Without
    // a header only a list pulled below its top, at a negative offset, does.
    return table_->contentOffset().y < (header ? header->frame().height() : 0);
}

void SearchResultsList::scrollToSortBar() {
    // Without videos section 1 has no row 0 to scroll to.
    if (!pager_.normalShowArray().empty()) table_->scrollToRowAtIndexPath({1, 0}, TableViewScrollPosition::Top, false);
}

void SearchResultsList::addTableHeaderView() {
    const double height = table_->bounds().height();
    // Lies one table height above the content, out of sight until the list is pulled down: a table
    // 400 high puts it at y = -400.
    header_ = VQRefreshTableHeaderView::initWithFrame({0, -height, table_->bounds().width(), height});
    header_->setDelegate(delegate_);
    table_->addSubview(header_);
}

void SearchResultsList::addTableFooterView() {
    // Made anew each time, because the content's height changes with the rows and the footer has
    // to start at its end.
    if (footer_) footer_->removeFromSuperview();
    footer_ = VQRefreshTableFooterView::initWithFrame(
        {0, table_->contentSize().height, table_->bounds().width(), table_->bounds().height()});
    footer_->setDelegate(delegate_);
    table_->addSubview(footer_);
}

void SearchResultsList::removeFooterV() {
    if (!footer_) return;
    footer_->removeFromSuperview();
    footer_.reset();
    table_->setContentInset({});
}

void SearchResultsList::finishLoading() {
    // Ends both loadings, whichever was running, so the pull-down and the pull-up can share this
    // call.
    headerLoading_ = false;
    footerLoading_ = false;
    header_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_);
    if (footer_) footer_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_);
}

void SearchResultsList::didScroll(ScrollView& scrollView) {
    header_->vqRefreshScrollViewDidScroll(scrollView);
    if (footer_) footer_->vqRefreshScrollViewDidScroll(scrollView);
}

void SearchResultsList::didEndDragging(ScrollView& scrollView) {
    header_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (footer_) footer_->vqRefreshScrollViewDidEndDragging(scrollView);
}

std::size_t SearchResultsList::numberOfRows(std::size_t section) const {
    // Rounds up, so an odd last video gets a row of its own: 5 videos give (5 + 1) / 2 = 3 rows,
    // and none give 0.
    return section == 0 ? 0 : (pager_.normalShowArray().size() + 1) / 2;
}

std::shared_ptr<View> SearchResultsList::countHeader() const {
    auto header = make<View>(Rect{0, 0, 320, kCountHeaderHeight});
    auto label = make<Label>(Rect{13, 0, 320, kCountHeaderHeight});
    label->setFont(Font::boldSystemFont(12));
    label->setTextColor(Color::rgb255(128, 128, 128));
    label->setText(search::kResultCountPrefix + std::to_string(pager_.resultNum()) + search::kResultCountSuffix);
    header->addSubview(label);
    return header;
}

std::shared_ptr<TableViewCell> SearchResultsList::cell(std::size_t row, std::weak_ptr<ViewController> parent) {
    const std::size_t left = row * 2;
    const Array& videos = pager_.normalShowArray();
    // False just for the last row of an odd count: with 5 videos, row 2 has left = 4, and 4 + 1 <
    // 5 fails.
    const bool pair = left + 1 < videos.size();
    std::shared_ptr<VQNormalCell> cell;
    // A row with a single video skips the reuse and gets a new cell, so no earlier video is left
    // in its right half.
    if (pair)
        cell = std::dynamic_pointer_cast<VQNormalCell>(
            table_->dequeueReusableCellWithIdentifier(VQNormalCell::kIdentifier));
    if (!cell) cell = make<VQNormalCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setParentVC(std::move(parent));
    cell->setVideoCellAtPos(left, videos[left].dictionary());
    if (pair) cell->setVideoCellAtPos(left + 1, videos[left + 1].dictionary());
    // Set both ways, since a reused cell may have had its right half hidden as a single one.
    if (cell->cellR()) cell->cellR()->setHidden(!pair);
    return cell;
}

}  // namespace tavo
