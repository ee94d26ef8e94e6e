#pragma once
// The first page of the detail area and the full-screen player's related panel: the items
// of the shared play list, by its kind (related tiles of a single video, episode numbers
// of a TV play, instalment rows of a variety show, tiles of any other list). A tap on an item
// plays it; the playing item is marked and, for a series, scrolled into the middle. The
// page makes no requests of its own: the play list loads page by page (pull-down refresh,
// pull-up load-more) and answers this page while it is the list's delegate. The list
// shown is the play list's own, so what load-more appends shows at the next reload.
// Main thread only.

#include <memory>

#include "app/detail/VideoBaseView.h"
#include "app/detail/VideoRelatedCell.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/ui/TableView.h"

namespace tavo {

class PlayListManager;

class VideoRelatedView : public VideoBaseView,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate,
                         public VQRefreshTableDelegate {
    TAVO_OBJECT(VideoRelatedView, VideoBaseView)
public:
    using Videos = VideoRelatedCell::Videos;
    static constexpr double kSeriesHeaderHeight = 15;
    // The side panels' dark picture, under the related list and the details alike.
    static constexpr const char* kPanelPicture = "right_related_bg@2x";

    using VideoBaseView::VideoBaseView;

    void willRotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void layoutMySelfView() override;
    void layoutVideoTableView();
    void noNetNeedRefreshData() override;
    void noContentNeedRefreshData() override;
    // Centres the playing item's row of a TV play or variety show.
    void tableViewScrollToPlayingIndex();
    // How often the page was asked to scroll to the playing item.
    int scrollCount() const { return scrolls_; }
    void addTableHeaderView();
    void removeFooterView();
    void addTableFooterView();
    void reloadDataWithPlayingVideo() override;
    void refreshViews();
    void playWithVideo(const std::shared_ptr<Video>& video) override;
    void playWithIndex(std::size_t index);
    bool isContentEnoughBig(double height) const override;

    void onPlayingVideoChanged() override;
    void onPlayListRequestSuccess() override;
    void onPlayListRequestFailed() override;
    void onPlayListRequestFailedForNoContent() override;
    void onPlayListPageFinal() override;

    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<Video>& video() const { return video_; }
    const std::shared_ptr<platform::TableView>& videoTableView() const { return videoTableView_; }
    // The list shown: the play list's own, or an empty one.
    const Videos& resultArray() const;
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return refreshTableFooterView_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return refreshTableHeaderView_; }

private:
    // How many items a series list holds before its episodes are loaded: its start episode,
    // unless the series has only that one.
    static std::size_t startItemCount(const PlayListManager& list);
    bool isOwnRefreshView(const platform::View& view) const;

    std::shared_ptr<Video> video_;                         // the playing video whose list was last asked for
    std::shared_ptr<platform::TableView> videoTableView_;  // owned subview, made on the first lay-out
    std::shared_ptr<PlayListManager> shownList_;           // whose list is shown; none: the empty list
    // The last answer said the server has no items: an empty list is then the empty state,
    // not a failure.
    bool serverHasNone_ = false;
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;  // while more items exist
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;  // pull-down refresh
    int scrolls_ = 0;
};

}  // namespace tavo
