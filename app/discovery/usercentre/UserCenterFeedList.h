#pragma once
// The user centre's subscription feed in its table: the pull-down refresh header, the
// pull-up load-more footer (there only while the feed shows and more can load), their two
// loading flags, and the feed's pager. Both refresh views report to the centre, which
// passes the table's scroll events on. Main thread only.

#include <memory>

#include "app/discovery/usercentre/UserCenterFeedPager.h"
#include "app/discovery/usercentre/UserSubScriptionViewDataSource.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "app/services/ProtocolTools.h"
#include "platform/ui/TableView.h"

namespace tavo {

class UserCenterFeedList {
public:
    // Adds a refresh header of the table's height, `width` wide, just above its content.
    UserCenterFeedList(std::shared_ptr<platform::TableView> table, std::shared_ptr<UserSubScriptionViewDataSource> feed,
                       std::weak_ptr<VQRefreshTableDelegate> delegate, double width);

    void beginRefresh() { refreshing_ = true; }
    void askFirstPage(ProtocolTools& protocol) const { pager_.askFirstPage(protocol); }
    void loadMore(ProtocolTools& protocol);
    // Applies a feed answer; true when it answered a later page (a load-more).
    bool takeAnswer(const platform::Dictionary& result, const platform::Dictionary& userInfo) {
        return pager_.takeAnswer(result, userInfo);
    }
    // The header spinning, as if pulled.
    void showRefreshing() { header_->vqRefreshLoading(*table_); }
    // The flag cleared, the view told, the table reloaded and the footer placed anew.
    void finishRefresh(bool feedShown);
    void finishLoadMore(bool feedShown);
    // A new footer under the content while the feed shows and offers more (any earlier one
    // goes).
    void addTableFooterView(bool feedShown);

    bool isHeader(const platform::View& view) const { return &view == header_.get(); }
    bool isLoading(const platform::View& view) const { return isHeader(view) ? refreshing_ : loadingMore_; }
    bool refreshing() const { return refreshing_; }
    bool loadingMore() const { return loadingMore_; }
    const std::shared_ptr<VQRefreshTableFooterView>& footer() const { return footer_; }
    // The table's scroll and end-of-drag events, for both refresh views.
    void didScroll(platform::ScrollView& scrollView);
    void didEndDragging(platform::ScrollView& scrollView);

private:
    std::shared_ptr<platform::TableView> table_;  // the centre's table; main thread
    std::weak_ptr<VQRefreshTableDelegate> delegate_;
    double width_;
    UserCenterFeedPager pager_;
    std::shared_ptr<VQRefreshTableHeaderView> header_;
    std::shared_ptr<VQRefreshTableFooterView> footer_;  // only while more can load
    bool refreshing_ = false;
    bool loadingMore_ = false;
};

}  // namespace tavo
