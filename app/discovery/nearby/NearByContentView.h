#pragma once
// The nearby page's list: rows of two video tiles under a pull-down header, and a load-more
// footer while the page has more. It asks the page for the pages and hears back when they
// have landed. Main thread.

#include <memory>
#include <vector>

#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "app/kit/tiles/VideoCellDelegate.h"
#include "platform/ui/TableView.h"

namespace tavo {

class Video;
class VQNearByThingsViewController;

class NearByContentView : public platform::View,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate,
                          public VideoCellDelegate,
                          public VQRefreshTableDelegate {
    TAVO_OBJECT(NearByContentView, platform::View)
public:
    static constexpr const char* kCellIdentifier = "NearByThingsCell";
    // Room under the last row for the footer.
    static constexpr double kFooterRoom = 35;

    NearByContentView() = default;
    ~NearByContentView() override;
    static std::shared_ptr<NearByContentView> initWithFrame(const platform::Rect& frame);

    void showRefreshHeaderView();
    void refreshDataComplete();
    void loadMoreDataComplete();
    void loadMoreDataCompleteResultNoMoreVideos();
    void reloadData();
    void updateFooterViewState(bool shown);
    void updateHeaderViewState(bool hidden);

    std::vector<std::shared_ptr<Video>>& dataArray() { return dataArray_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshFooterView() const { return refreshFooterView_; }
    void setSuperViewController(const std::shared_ptr<VQNearByThingsViewController>& page) {
        superViewController_ = page;
    }
    bool refreshReloading() const { return refreshReloading_; }
    bool moreReloading() const { return moreReloading_; }

    // Table.
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    // VideoCellDelegate.
    void selectedAtIndex(VideoCell& cell, std::uint32_t index) override;
    // VQRefreshTableDelegate.
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

private:
    void build();
    bool pageHasMore() const;
    void placeFooter();

    std::shared_ptr<platform::TableView> tableView_;                   // owned subview
    std::shared_ptr<VQRefreshTableHeaderView> refreshHeaderView_;      // owned; above the rows
    std::shared_ptr<VQRefreshTableFooterView> refreshFooterView_;      // owned; made at the first reload
    std::vector<std::shared_ptr<Video>> dataArray_;                    // main thread
    std::weak_ptr<VQNearByThingsViewController> superViewController_;  // the page
    bool refreshReloading_ = false;
    bool moreReloading_ = false;
};

}  // namespace tavo
