/*
 * Runs the paging of one table: a pull on either refresh view sets a loading flag and the page
 * slot on the table, then asks through `request_`. The answer is handled outside this class, which
 * offers `pageToApply` to check it, `pageShown` to record it and `stopLoading` to end the load.
 * `shownPage_` moves only through `pageShown` and `setFlvid`, so asking alone does not advance it.
 */
#include "app/detail/CommentPager.h"

#include <algorithm>

#include "app/kit/ShellKeys.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kGetCommentProtocol = "get_comment";

}  // namespace

int CommentPager::page() const { return TableViewAdditional::pageNumber(*table_); }

void CommentPager::setFlvid(const std::string& flvid) {
    // The same id keeps `shownPage_`, so setting it again does not send the next pull-up back to
    // page 1.
    if (flvid == flvid_) return;
    flvid_ = flvid;
    shownPage_ = 0;
}

Dictionary CommentPager::userInfoForPage(int page) const {
    return Dictionary{{"protocol", kGetCommentProtocol}, {"flvid", flvid_}, {"page", page}};
}

int CommentPager::pageToApply(const Dictionary& userInfo) const {
    if (userInfo.get("protocol").stringValue() != kGetCommentProtocol) return 0;
    if (!userInfo.get("flvid").isText() || userInfo.get("flvid").text() != flvid_) return 0;
    const std::int64_t page = userInfo.get("page").integerValue();
    // With page 2 shown, pages 1 and 3 pass, while 2 and 4 give 0.
    return page == 1 || page == shownPage_ + 1 ? static_cast<int>(page) : 0;
}

void CommentPager::refresh() {
    TableViewAdditional::setHeaderRefreshLoading(*table_, true);
    TableViewAdditional::setPageNumber(*table_, 1);
    request_(1);
}

void CommentPager::stopLoading() {
    // The flags go first, so a view that asks `vqRefreshTableHeaderDataSourceIsLoading` while
    // being told already gets false.
    TableViewAdditional::setHeaderRefreshLoading(*table_, false);
    TableViewAdditional::setFooterRefreshLoading(*table_, false);
    if (header_) header_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_);
    if (footer_) footer_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_);
}

void CommentPager::addTableHeaderView(double width) {
    if (header_) header_->removeFromSuperview();
    const double height = table_->bounds().height();
    // The view's bottom edge touches the first row: in a table 480 high it spans -480 to 0, out of
    // sight until pulled down.
    header_ = VQRefreshTableHeaderView::initWithFrame({0, -height, width, height});
    header_->setDelegate(weakFromThis<CommentPager>());
    table_->addSubview(header_);
}

void CommentPager::addTableFooterView(double width) {
    removeFooterV();
    const double height = table_->bounds().height();
    footer_ = VQRefreshTableFooterView::initWithFrame({0, table_->contentSize().height, width, height});
    footer_->setDelegate(weakFromThis<CommentPager>());
    table_->addSubview(footer_);
}

void CommentPager::setRefreshFooterView() {
    if (!footer_) return;
    const Rect bounds = table_->bounds();
    // Rows shorter than the table would leave the view in sight, so the larger height counts:
    // content 300 in a table 480 high puts it at 480, content 900 at 900.
    footer_->setFrame({0, std::max(table_->contentSize().height, bounds.height()), bounds.width(), bounds.height()});
}

void CommentPager::followPage(bool addLoadMore, bool noMore, const std::shared_ptr<View>& host) {
    if (addLoadMore) addTableFooterView(host->bounds().width());
    if (!noMore) return;
    Tools::showToast(shell::kNoMoreData, host);
    // This runs after the add above, so `noMore` wins when both are set.
    removeFooterV();
}

void CommentPager::removeFooterV() {
    if (!footer_) return;
    footer_->removeFromSuperview();
    footer_.reset();
}

void CommentPager::didScroll(ScrollView& scrollView) {
    if (header_) header_->vqRefreshScrollViewDidScroll(scrollView);
    if (footer_) footer_->vqRefreshScrollViewDidScroll(scrollView);
}

void CommentPager::didEndDragging(ScrollView& scrollView) {
    if (header_) header_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (footer_) footer_->vqRefreshScrollViewDidEndDragging(scrollView);
}

void CommentPager::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    // Both views report here and are told apart by address; a view that is neither, such as one
    // already replaced, asks nothing.
    if (&view == header_.get()) {
        refresh();
    } else if (&view == footer_.get()) {
        TableViewAdditional::setFooterRefreshLoading(*table_, true);
        // After the page the rows end with, not the page last asked: that one may have
        // failed, or been asked before a tab switch reset the slot.
        const std::int32_t next = shownPage_ + 1;
        TableViewAdditional::setPageNumber(*table_, next);
        request_(next);
    }
}

bool CommentPager::vqRefreshTableHeaderDataSourceIsLoading(View&) {
    // Either load counts as running for both views.
    return TableViewAdditional::isHeaderRefreshLoading(*table_) || TableViewAdditional::isFooterRefreshLoading(*table_);
}

}  // namespace tavo
