#pragma once
// Base of the paged lists inside a tab: a plain table filling the view, the pull-down
// refresh header and the load-more footer wired to its scrolling, two independent loading
// flags, and a template that subclasses override (calling the base first):
//
//   refreshData       → request the first page, then finishRefreshData
//   loadMoreData      → request the next page, then finishLoadMoreData
//   shouldLoadMore    → whether the server has more pages (the footer shows only then)
//
// The footer is made on the first scroll that wants it and enters the table on the next
// one; finishing a load-more takes it out until the next scroll. The list follows the tab
// container's usable height through observeValueForKeyPath.

#include <memory>
#include <string>

#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace tavo {

class TabSubBaseViewController : public VQBaseViewController,
                                 public VQRefreshTableDelegate,
                                 public platform::TableViewDelegate,
                                 public platform::TableViewDataSource {
    TAVO_OBJECT(TabSubBaseViewController, VQBaseViewController)
public:
    // The content offset that keeps the pull-down header in view while it loads.
    static constexpr double kHeaderLoadingOffset = -VQRefreshArrowView::kThreshold;

    TabSubBaseViewController() = default;
    ~TabSubBaseViewController() override;

    void viewDidLoad() override;

    // Template.
    virtual void refreshData();
    virtual void finishRefreshData();
    virtual void loadMoreData();
    virtual void finishLoadMoreData();
    virtual bool shouldLoadMore() { return false; }

    // Footer management.
    void setFooterView();
    void removeFooterView();

    virtual void setViewHeight(float height);
    // Kept for callers to come; nothing in the app calls it yet.
    std::shared_ptr<platform::TableViewCell> cellForSection(std::size_t section, std::size_t row) const;
    // Whatever key path arrives, the view takes the height in the change's "new".
    virtual void observeValueForKeyPath(const std::string& keyPath, const platform::Value& change);
    // The title view the home screen shows while this list is on screen.
    virtual std::shared_ptr<platform::View> customNavigationBarTitleView() { return nullptr; }

    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<platform::TableView> table) { tableView_ = std::move(table); }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshView() const { return refreshView_; }
    void setRefreshView(std::shared_ptr<VQRefreshTableHeaderView> view) { refreshView_ = std::move(view); }
    const std::shared_ptr<VQRefreshTableFooterView>& footerView() const { return footerView_; }
    void setFooterView(std::shared_ptr<VQRefreshTableFooterView> view) { footerView_ = std::move(view); }
    bool refreshReloading() const { return refreshReloading_; }
    bool moreReloading() const { return moreReloading_; }

    // VQRefreshTableDelegate.
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

    // Table delegate and data source (rows are the subclass's).
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override {}
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override { return 0; }
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;

private:
    bool isOwnTable(const platform::ScrollView& scrollView) const { return &scrollView == tableView_.get(); }

    std::shared_ptr<platform::TableView> tableView_;         // owned; fills the view
    std::shared_ptr<VQRefreshTableHeaderView> refreshView_;  // owned; a subview of the table
    std::shared_ptr<VQRefreshTableFooterView> footerView_;   // owned; in the table only while more may come
    bool refreshReloading_ = false;
    bool moreReloading_ = false;
};

}  // namespace tavo
