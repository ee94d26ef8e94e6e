#pragma once
// The scrolling body of a topic's detail screen: the topic's videos under a header of
// topic information. It ties together the data manager (every request and its answers),
// the auto-play manager (the one inline player), the rows' data source and delegate, the
// refresh views, the topic header with its participants or points, and the topic-video
// store's change listener, the only way the user's own videos of the topic arrive. It
// turns the header's buttons into navigation (camera, points screen, prize page), sends
// agreements to points, passes the rows' share and comment requests to the screen, and
// changes the screen's title bar while the table scrolls. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/VQStatusView.h"
#include "app/records/VQTopicItem.h"
#include "app/topics/TopicDetailInfoTable.h"
#include "app/topics/TopicHeaderLists.h"
#include "app/topics/VQTopicDetailBaseView.h"
#include "app/topics/VQTopicDetailInfoDataManager.h"
#include "app/topics/VQTopicDetailInfoPlayManager.h"
#include "app/topics/VQTopicDetailInfoPlayManagerDelegate.h"
#include "app/topics/VQTopicHeaderView.h"
#include "app/topics/VQTopicPointView.h"
#include "app/topics/VQTopicVideoCell.h"

namespace tavo {

class VQTopicDetailInfoTableViewDataSource;
class VQTopicDetailInfoTableViewDelegate;
class VQTopicNewDetailViewController;

// What the rows ask of the screen that hosts the table.
class TopicTableDelegate {
public:
    virtual ~TopicTableDelegate() = default;
    virtual void shareWithVideo(const std::shared_ptr<Video>& video) = 0;
    virtual void commentWithVideo(const std::shared_ptr<Video>& video) = 0;
};

class VQTopicDetailInfoTableView : public VQTopicDetailBaseView,
                                   public TopicDetailInfoTable,
                                   public TopicCellDelegate,
                                   public VQTopicDetailInfoPlayManagerDelegate,
                                   public VQTopicPointViewDelegate {
    TAVO_OBJECT(VQTopicDetailInfoTableView, VQTopicDetailBaseView)
public:
    static constexpr int kCollectTopic = VQTopicDetailInfoDataManager::kCollectTopic;
    static constexpr int kDiscussionTopic = VQTopicDetailInfoDataManager::kDiscussionTopic;
    // A row plays while its top lies strictly inside this band of the screen.
    static constexpr double kPlayBandTop = 0;
    static constexpr double kPlayBandBottom = 320;
    static constexpr int kAutoRefreshOffset = -51;

    VQTopicDetailInfoTableView() = default;
    ~VQTopicDetailInfoTableView() override;

    // Sent by the screen.
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void viewWillExit() override;
    void refreshData() override;
    void bindParentViewController(std::weak_ptr<VQTopicNewDetailViewController> parent) {
        parentVC_ = std::move(parent);
    }
    void setTopicTableDelegate(std::weak_ptr<TopicTableDelegate> delegate) {
        topicTableDelegate_ = std::move(delegate);
    }
    const std::shared_ptr<VQTopicItem>& topicItem() const { return topicItem_; }
    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    void setTopicVideoType(int type) { topicVideoType_ = type; }

    // Sent by the data manager (TopicDetailInfoTable).
    int topicVideoType() const override { return topicVideoType_; }
    int videoTableViewTabType() const override;
    std::shared_ptr<VQStatusView> statusVFullScreen() const override { return statusVFullScreen_; }
    void initHeaderView() override;
    void refreshLocalData() override;
    void refreshPlayer() override;
    void cancelTableViewRefreshLoading() override;
    void refreshHeaderData() override;
    void removeFooterViewWhenFinishedLoading() override {
        VQTopicDetailBaseView::removeFooterViewWhenFinishedLoading();
    }
    void setTableViewHeaderOfUserListOrPointViewShowWithText(const std::string& text) override;

    // Sent by the row objects.
    void refreshTopicVideos();
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    const std::shared_ptr<VQTopicDetailInfoDataManager>& dataManager() const { return dataManager_; }
    const std::shared_ptr<VQTopicDetailInfoPlayManager>& playManager() const { return playManager_; }

    // Refresh views.
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;

    // Point list.
    void vqTopicPointView(VQTopicPointView& view, std::int64_t clicked) override;

    // Video rows.
    void shareWithVideo(const std::shared_ptr<Video>& video) override;
    void commentWithVideo(const std::shared_ptr<Video>& video) override;
    void voteTopicVideoWithVoteid(const std::string& voteId) override;

    // Play manager.
    std::shared_ptr<Video> existPlayableVideo() override;
    void playingChangeWhenScrolling() override;
    void layoutVisibleCellWithPlayerView(const std::shared_ptr<VQTopicPlayer>& player) override;
    void isPlayerSliderMoving(bool moving) override;
    // The first video row whose top lies inside the band, with its row number.
    std::shared_ptr<VQTopicVideoCell> visibleCell(std::size_t* row = nullptr) const;

    // Header buttons.
    void participateAction();
    void awardAction();
    void goToPointVC();

    void observeTableViewScrolling(platform::ScrollView& scrollView);
    bool hasNextPage() override;
    std::shared_ptr<VQTopicTypeSectionInfo> currentSectionInfo() override;

    const std::shared_ptr<VQTopicHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<VQTopicVideoCell>& playingCell() const { return playingCell_; }
    bool isPlayingWhenUploadVideo() const { return isPlayingWhenUploadVideo_; }
    const std::shared_ptr<VQTopicDetailInfoTableViewDataSource>& tableViewDataSource() const {
        return tableViewDataSource_;
    }
    const std::shared_ptr<VQTopicDetailInfoTableViewDelegate>& tableViewDelegate() const { return tableViewDelegate_; }

private:
    // A topic of neither kind (a push or a link may name any): nothing to ask for, so the
    // failure state with its retry shows at once rather than a spinner for ever.
    void showNoKnownKind();
    void initDataManager();
    void initPlayManager();
    void initTableViewDataSource();
    void initStausViewFullScreen();
    void initTopicVideoManager();
    void autoRefreshTopicVideos();
    // The row's top in the screen's view, which starts above the title bar.
    double topInScreen(const platform::TableViewCell& cell) const;
    std::shared_ptr<VQTopicNewDetailViewController> parent() const { return parentVC_.lock(); }
    bool isTopicType(const char* type) const;

    std::shared_ptr<VQTopicItem> topicItem_;  // shared with the screen and the data manager
    int topicVideoType_ = 0;
    std::weak_ptr<VQTopicNewDetailViewController> parentVC_;  // not owned
    std::weak_ptr<TopicTableDelegate> topicTableDelegate_;    // not owned: the screen
    std::shared_ptr<VQTopicDetailInfoDataManager> dataManager_;
    std::shared_ptr<VQTopicDetailInfoPlayManager> playManager_;
    std::shared_ptr<VQTopicDetailInfoTableViewDataSource> tableViewDataSource_;
    std::shared_ptr<VQTopicDetailInfoTableViewDelegate> tableViewDelegate_;
    std::shared_ptr<VQTopicHeaderView> headerView_;    // the table's header view
    std::shared_ptr<VQStatusView> statusVFullScreen_;  // over the whole view, hidden until used
    std::shared_ptr<VQTopicVideoCell> playingCell_;    // the row that last got the player
    bool isPlayingWhenUploadVideo_ = false;
    TopicHeaderLists headerLists_;  // the participants or points under the header
};

}  // namespace tavo
