#pragma once
// The parts of the search screen's results table besides the sort bar: the stack of series
// cards as the table's header, the pull-down refresh header and the pull-up load-more
// footer with their two loading flags, and the rows drawn from the pager: the count header
// ("共找到 %d 条结果") and rows of two video tiles. The refresh views and the card stack
// report to the screen. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>

#include "app/discovery/search/SearchResultsPager.h"
#include "app/discovery/search/VQSearchImportantShow.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class SearchResultsList {
public:
    static constexpr double kRowHeight = 144;
    static constexpr double kCountHeaderHeight = 21;

    SearchResultsList(std::shared_ptr<platform::TableView> table, const SearchResultsPager& pager,
                      std::weak_ptr<VQRefreshTableDelegate> delegate)
        : table_(std::move(table)), pager_(pager), delegate_(std::move(delegate)) {}

    // A new card stack from its interface file in place of the old one, not yet shown.
    void initImportantShow(std::weak_ptr<VQSearchImportantShowDelegate> delegate,
                           std::weak_ptr<platform::ViewController> parent);
    // The stack set again as the table's header, so its height takes effect.
    void showImportantShow() { table_->setTableHeaderView(importantShow_); }
    // The stack kept but out of the table.
    void hideImportantShow() { table_->setTableHeaderView(nullptr); }
    // Cards added to the stack, which then counts `count` of them.
    void appendCards(const platform::Array& cards, std::int64_t count);
    // The stack counts the cards it holds: no more are coming.
    void countHeldCards();
    void reloadCards();
    // No stack, no table header.
    void dropImportantShow();
    // A horizontal swipe across the table, either way, goes to `onSwipe` with its direction.
    void addSwipes(const std::function<void(platform::SwipeDirection)>& onSwipe);
    // Whether any of the table header (the card stack) is still scrolled into view.
    bool cardsInView() const;
    // Row 0 of the videos, under the sort bar, at the top (when there are videos).
    void scrollToSortBar();
    bool isScrolledToTop() const { return table_->contentOffset().y == 0; }
    // Where the overlay starts after a sort, `top` being the status bar's height: under the
    // title bar and the sort bar pinned to it, and under the count header at the very top.
    double sortOverlayTop(double top) const;
    const std::shared_ptr<VQSearchImportantShow>& importantShow() const { return importantShow_; }
    const std::shared_ptr<platform::TableView>& table() const { return table_; }

    // A refresh header of the table's height just above its content.
    void addTableHeaderView();
    // A new load-more footer under the content (any earlier one goes).
    void addTableFooterView();
    // The footer goes and the content insets return to zero.
    void removeFooterV();
    // The footer while the pager offers more, none otherwise.
    void footerRule();
    bool isHeader(const platform::View& view) const { return &view == header_.get(); }
    bool showsLoadMore() const { return footer_ && footer_->superview(); }

    void setHeaderLoading() { headerLoading_ = true; }
    void setFooterLoading(bool loading) { footerLoading_ = loading; }
    bool isLoading() const { return headerLoading_ || footerLoading_; }
    bool isLoadingMore() const { return footerLoading_; }
    // Both flags cleared and both views told that loading finished.
    void finishLoading();
    // The table's scroll and end-of-drag events, for both refresh views.
    void didScroll(platform::ScrollView& scrollView);
    void didEndDragging(platform::ScrollView& scrollView);

    // Section 0 has no rows, section 1 two tiles a row.
    std::size_t numberOfRows(std::size_t section) const;
    std::shared_ptr<platform::View> countHeader() const;
    // Row `row`, its tiles opening their videos from `parent`.
    std::shared_ptr<platform::TableViewCell> cell(std::size_t row, std::weak_ptr<platform::ViewController> parent);

private:
    std::shared_ptr<platform::TableView> table_;  // the screen's results table; main thread
    const SearchResultsPager& pager_;             // the screen's, which outlives this
    std::weak_ptr<VQRefreshTableDelegate> delegate_;
    std::shared_ptr<VQSearchImportantShow> importantShow_;  // the table's header while it has cards
    std::shared_ptr<VQRefreshTableHeaderView> header_;
    std::shared_ptr<VQRefreshTableFooterView> footer_;  // only while more can load
    bool headerLoading_ = false;
    bool footerLoading_ = false;
};

}  // namespace tavo
