#include "app/detail/CommentPager.h"

#include <algorithm>

#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kNoMore = "没有更多数据";

}  // namespace

int CommentPager::page() const { return TableViewAdditional::pageNumber(*table_); }

void CommentPager::refresh() {
    TableViewAdditional::setHeaderRefreshLoading(*table_, true);
    TableViewAdditional::setPageNumber(*table_, 1);
    request_(1);
}

void CommentPager::stopLoading() {
    TableViewAdditional::setHeaderRefreshLoading(*table_, false);
    TableViewAdditional::setFooterRefreshLoading(*table_, false);
    if (header_) header_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_);
    if (footer_) footer_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table_);
}

void CommentPager::addTableHeaderView(double width) {
    if (header_) header_->removeFromSuperview();
    const double height = table_->bounds().height();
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
    footer_->setFrame({0, std::max(table_->contentSize().height, bounds.height()), bounds.width(), bounds.height()});
}

void CommentPager::followPage(bool addLoadMore, bool noMore, const std::shared_ptr<View>& host) {
    if (addLoadMore) addTableFooterView(host->bounds().width());
    if (!noMore) return;
    Tools::showToast(kNoMore, host);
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
    if (&view == header_.get()) {
        refresh();
    } else if (&view == footer_.get()) {
        TableViewAdditional::setFooterRefreshLoading(*table_, true);
        const std::int32_t next = page() + 1;
        TableViewAdditional::setPageNumber(*table_, next);
        request_(next);
    }
}

bool CommentPager::vqRefreshTableHeaderDataSourceIsLoading(View&) {
    return TableViewAdditional::isHeaderRefreshLoading(*table_) || TableViewAdditional::isFooterRefreshLoading(*table_);
}

}  // namespace tavo
