#pragma once
// The small base of a paged list that is not a screen: it owns a plain table (no
// separator lines, no vertical indicator), is its delegate, and runs the pull-down refresh
// header and the pull-up load-more footer for it. Subclasses override refreshData and
// loadMoreData (calling the base first) to send their requests, and addTableFooterView
// to decide whether a next page exists. Built with make, then init. Main thread only.

#include <memory>

#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQTableView : public platform::Object, public VQRefreshTableDelegate, public platform::TableViewDelegate {
    TAVO_OBJECT(VQTableView, platform::Object)
public:
    VQTableView() = default;
    ~VQTableView() override;

    // Creates the table.
    virtual void init();

    virtual void refreshData();  // sets refreshReloading
    void finishRefreshData();
    virtual void loadMoreData();  // sets moreReloading
    void finishLoadMoreData();
    // Puts the header above the first row (made once, added again on every call).
    void addTableHeaderView();
    // A new footer under the last row, with load-more free again.
    virtual void addTableFooterView();
    // Takes the footer out and blocks load-more until the next footer is added.
    void removeTableFooterView();
    void removeTableHeaderView();

    // VQRefreshTableDelegate.
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

    // Table delegate.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    bool refreshReloading() const { return refreshReloading_; }
    bool moreReloading() const { return moreReloading_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return refreshTableHeaderView_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return refreshTableFooterView_; }
    // Whether the footer is in the table (a next page may be pulled up).
    bool showsFooter() const;

private:
    std::shared_ptr<platform::TableView> tableView_;  // owned
    bool refreshReloading_ = false;
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;  // owned; made once
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;  // owned; made anew on every add
    bool moreReloading_ = false;
};

}  // namespace tavo
