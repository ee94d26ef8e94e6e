#pragma once
// The paging of a comment table, shared by both comment lists: its pull-down refresh and
// pull-up load-more views, the page number and the two running flags (kept on the table),
// and the asking of pages through the owner's request. The owner forwards the table's
// scroll and end-of-drag events. Built with make. Main thread only.
//
// Every page is asked with the video and the page number in its user-info, and an answer
// counts only for what it asked: the video the list shows now, and page 1 or the page
// after the last one shown. So a late page of an earlier video, a page asked twice, or an
// answer that lands after the list went on cannot add rows; a failed page is asked again
// by the next pull-up; and coming back to a list (a tab switch) goes on after the last
// page it shows.

#include <functional>
#include <memory>
#include <string>

#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TableView.h"

namespace tavo {

class CommentPager : public platform::Object, public VQRefreshTableDelegate {
    TAVO_OBJECT(CommentPager, platform::Object)
public:
    using Request = std::function<void(int page)>;

    CommentPager() = default;
    CommentPager(std::shared_ptr<platform::TableView> table, Request request)
        : table_(std::move(table)), request_(std::move(request)) {}
    // A pager that asks its pages through the owner's `requestData(page)` while the owner lives.
    template <typename Owner>
    static std::shared_ptr<CommentPager> askingThrough(std::shared_ptr<platform::TableView> table,
                                                       std::weak_ptr<Owner> owner) {
        return platform::make<CommentPager>(std::move(table), [owner](int page) {
            if (auto self = owner.lock()) self->requestData(page);
        });
    }

    // The page last asked (the table's page-number slot).
    int page() const;
    // The page the rows end with (0: the rows are no page of `flvid()`).
    int shownPage() const { return shownPage_; }
    // The video whose pages are asked and taken from now on; rows of another video on
    // screen count as no page of it, so a pull-up asks its page 1.
    void setFlvid(const std::string& flvid);
    const std::string& flvid() const { return flvid_; }
    // The user-info of a page request: "protocol" "get_comment", "flvid", "page".
    platform::Dictionary userInfoForPage(int page) const;
    // The page an answer's user-info asked for, when the answer is for the list as it
    // is now (its video, and page 1 or the next page); 0 when it is to be dropped.
    int pageToApply(const platform::Dictionary& userInfo) const;
    // A page's rows were applied.
    void pageShown(int page) { shownPage_ = page; }
    // Page 1 again with the refresh flag set (a pull-down, a tap on the empty state).
    void refresh();
    // Both running flags cleared and both views told that loading finished.
    void stopLoading();

    // A new refresh view above the first row, `width` wide.
    void addTableHeaderView(double width);
    // A new load-more view under the last row.
    void addTableFooterView(double width);
    // Moves the load-more view under the content (after rows were added).
    void setRefreshFooterView();
    void removeFooterV();

    void didScroll(platform::ScrollView& scrollView);
    void didEndDragging(platform::ScrollView& scrollView);

    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return header_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return footer_; }

    // After a page: a new load-more view when more may come; at the end, "没有更多数据"
    // over `host` and no load-more view.
    void followPage(bool addLoadMore, bool noMore, const std::shared_ptr<platform::View>& host);

private:
    std::shared_ptr<platform::TableView> table_;
    Request request_;
    std::shared_ptr<VQRefreshTableHeaderView> header_;
    std::shared_ptr<VQRefreshTableFooterView> footer_;  // only while more pages may exist
    std::string flvid_;                                 // the video the pages are asked for
    int shownPage_ = 0;                                 // the last page of `flvid_` in the rows
};

}  // namespace tavo
