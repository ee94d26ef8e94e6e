#pragma once
// The signed-in user's favourites, two to a row, 30 a page: pull down for the first page,
// pull up for the next until a page comes back empty; a tile plays its video with the
// whole loaded list, and in edit mode removes it from the site's collection.
//
// Paging (the table's paging fields): the page index is the page last asked for. A page
// that fails, or comes back without "data", is not held, so the index goes back to the
// last page received and the next pull-up asks for the failed page again. Only the answer
// to the page now awaited lands: a later page overtaken by a pull-down is dropped.
// Main thread.

#include <memory>
#include <vector>

#include "app/discovery/favourites/VQFavoriteBaseTableView.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/ui/ProgressOverlay.h"

namespace tavo {

class Video;

class VQFavoriteTableView : public VQFavoriteBaseTableView, public VQRefreshTableDelegate {
    TAVO_OBJECT(VQFavoriteTableView, VQFavoriteBaseTableView)
public:
    using Videos = std::vector<std::shared_ptr<Video>>;

    VQFavoriteTableView() = default;
    ~VQFavoriteTableView() override;
    static std::shared_ptr<VQFavoriteTableView> sharedFavoriteTableView();

    void refreshData() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void setEdit(bool edit) override;
    void cellItemClickWithButton(platform::Button& button) override;
    void cellGestureRecognizer(platform::GestureRecognizer& recognizer) override;

    void refreshLocalData();
    // Kept for callers to come; nothing in the app calls these yet.
    void resetTableViewPages();
    bool hasNextPage() const { return !hasNoNextPageData_; }
    void getUserVideosWithFirstPage();
    void getUserVideosWithCurrentPage();
    void getUserVideosWithNextPage();
    void getUserVideosWithRequest();
    void deleteWithFavoriteVideo(const std::shared_ptr<Video>& video);
    void showHUD(const std::string& text);
    void hideHUD();

    const Videos& videoList() const { return videoList_; }
    bool hasNoNextPageData() const { return hasNoNextPageData_; }
    // The overlay while a removal runs; none otherwise.
    const std::shared_ptr<platform::ProgressOverlay>& hud() const { return hud_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return refreshTableHeaderView_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return refreshTableFooterView_; }

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    // VQRefreshTableDelegate.
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

    // Table.
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

private:
    std::int32_t pageIndex() const;
    void setPageIndex(std::int32_t index);
    // Whether the network is there; the toast when it is not.
    bool networkOrToast() const;
    void clearLoadingFlags();
    void endRefreshViews();
    // The header above the rows and, unless the last page was empty, the footer below them.
    void placeRefreshViews();
    // The page asked last failed: the next pull-up asks for it again.
    void forgetFailedPage();
    void collectAnswered(const platform::Dictionary& result, std::int64_t start);
    void collectFailed(const platform::Value& failure, std::int64_t start);
    void deleteAnswered(bool success, const platform::Dictionary& userInfo);
    void showEditable(bool editable);

    Videos videoList_;                                                  // main thread, as every field here
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;  // owned; a subview of the table
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;  // owned; in the table while more may come
    std::shared_ptr<platform::ProgressOverlay> hud_;                    // shown while a removal runs
    bool hasNoNextPageData_ = false;
    std::int64_t awaitedStart_ = -1;   // the start of the page asked last; -1 when none is awaited
    std::shared_ptr<Video> deleting_;  // the favourite whose removal is awaited
    bool offScreen_ = false;           // answers are not delivered meanwhile
};

}  // namespace tavo
