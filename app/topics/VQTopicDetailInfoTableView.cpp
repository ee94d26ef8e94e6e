/*
 * Runs the scrolling list of one topic screen and joins its helpers: requests go to the data
 * manager, scroll events to the play manager, rows to a separate data source and delegate.
 * viewDidLoad builds the helpers and then starts a pull-to-refresh, which leads to the network
 * check and the requests. The videos, local videos and loading flags of the shown tab live in a
 * section record that is fetched anew for each use, because the tab can change in between. The
 * play manager calls back here to learn which row lies in the play band and to have the player put
 * into it.
 */
#include "app/topics/VQTopicDetailInfoTableView.h"

#include "app/kit/VQWebViewViewController.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ServiceKeys.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"
#include "app/topics/TopicDetailTitleBar.h"
#include "app/topics/VQTopicDetailInfoTableViewDataSource.h"
#include "app/topics/VQTopicDetailInfoTableViewDelegate.h"
#include "app/topics/VQTopicLoadingView.h"
#include "app/topics/VQTopicLocalVideoCell.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "app/topics/VQTopicPointViewController.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

// The no-network toast of the list, shown for a second; true when there is a network.
bool networkOrToast() {
    if (Tools::isNetworkAvailable()) return true;
    Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey), 1.0);
    return false;
}

}  // namespace

// Each helper is tested because viewDidLoad may never have run. The video manager is shared and
// outlives this view, so its block is emptied here; requests are cancelled before the helpers drop
// their links to the table.
VQTopicDetailInfoTableView::~VQTopicDetailInfoTableView() {
    parentVC_.reset();
    if (statusVFullScreen_) statusVFullScreen_->setTouchEvent({});
    VQTopicVideoManager::sharedInstance()->setChangeblock({});
    if (dataManager_) dataManager_->cancelAndClearDelegates();
    if (headerView_) headerView_->setViewHeightChangedBlock({});
    if (tableViewDataSource_) tableViewDataSource_->clearDelegates();
    if (tableViewDelegate_) tableViewDelegate_->clearDelegates();
    if (playManager_) playManager_->clearDelegates();
    if (dataManager_) dataManager_->clearDelegates();
}

// Without a topic record both kinds answer false, so participateAction then does nothing.
bool VQTopicDetailInfoTableView::isTopicType(const char* type) const {
    return topicItem_ && topicItem_->topic_type() == type;
}

int VQTopicDetailInfoTableView::videoTableViewTabType() const {
    return videoTableView() ? TableViewAdditional::tableViewTabType(*videoTableView()) : kSortLatest;
}

std::shared_ptr<VQTopicTypeSectionInfo> VQTopicDetailInfoTableView::currentSectionInfo() {
    return dataManager_ ? dataManager_->currentSectionInfo() : nullptr;
}

// Loading.

void VQTopicDetailInfoTableView::viewDidLoad() {
    // The data manager comes first because currentSectionInfo is null without it, and the block
    // that initTopicVideoManager runs at once would have no section to fill. The refresh comes
    // last so that it finds the header, status view and table delegates in place.
    initDataManager();
    initPlayManager();
    initTableViewDataSource();
    initHeaderView();
    initStausViewFullScreen();
    initTopicVideoManager();
    autoRefreshTopicVideos();
}

void VQTopicDetailInfoTableView::initDataManager() {
    if (dataManager_) return;
    dataManager_ = make<VQTopicDetailInfoDataManager>();
    // Both sides hold the same record object, so details the manager fills in are visible through
    // topicItem_ here without being handed back.
    dataManager_->setTopicItem(topicItem_);
    dataManager_->bindTopicDetailInfoTableView(weakFromThis<VQTopicDetailInfoTableView>());
}

void VQTopicDetailInfoTableView::initPlayManager() {
    if (playManager_) return;
    playManager_ = make<VQTopicDetailInfoPlayManager>();
    playManager_->bindTopicDetailInfoTableView(weakFromThis<VQTopicDetailInfoTableView>());
    playManager_->setDelegate(weakFromThis<VQTopicDetailInfoTableView>());
    // Done only at creation, so a repeated call does not overwrite what the user's later start or
    // pause has set.
    playManager_->autoPlaySettingChangeWhenGotoTopicDetail();
}

void VQTopicDetailInfoTableView::initTableViewDataSource() {
    if (tableViewDataSource_) return;
    tableViewDataSource_ = make<VQTopicDetailInfoTableViewDataSource>();
    tableViewDataSource_->bindTopicDetailInfoTableView(weakFromThis<VQTopicDetailInfoTableView>());
    tableViewDelegate_ = make<VQTopicDetailInfoTableViewDelegate>();
    tableViewDelegate_->bindTopicDetailInfoTableView(weakFromThis<VQTopicDetailInfoTableView>());
    videoTableView()->setDataSource(tableViewDataSource_);
    videoTableView()->setDelegate(tableViewDelegate_);
}

void VQTopicDetailInfoTableView::initHeaderView() {
    if (!headerView_) {
        headerView_ = VQTopicHeaderView::headerView();
        // This view owns the header and the header keeps these closures; a strong pointer in them
        // would form a cycle and neither would be freed.
        auto weak = weakFromThis<VQTopicDetailInfoTableView>();
        headerView_->addParticipateTarget(this, [weak](Control&) {
            if (auto self = weak.lock()) self->participateAction();
        });
        headerView_->addAwardTarget(this, [weak](Control&) {
            if (auto self = weak.lock()) self->awardAction();
        });
        headerView_->setViewHeightChangedBlock([weak](double) {
            auto self = weak.lock();
            // The same view is handed over again so that the table takes up its new height.
            if (self && self->headerView_) self->videoTableView()->setTableHeaderView(self->headerView_);
        });
        videoTableView()->setTableHeaderView(headerView_);
    }
    // Runs on every call, not just the first, so a later call shows newly arrived details in the
    // existing header.
    if (topicItem_) headerView_->setBaseUIWith(*topicItem_);
}

void VQTopicDetailInfoTableView::initStausViewFullScreen() {
    if (!statusVFullScreen_) {
        statusVFullScreen_ = VQStatusView::statusViewWithFrame({0, 0, bounds().width(), bounds().height()});
        addSubview(statusVFullScreen_);
    }
    statusVFullScreen_->setTouchEvent([weak = weakFromThis<VQTopicDetailInfoTableView>()] {
        if (auto self = weak.lock()) self->refreshData();
    });
}

void VQTopicDetailInfoTableView::initTopicVideoManager() {
    const MaybeText topicId = topicItem_ ? topicItem_->topic_id() : std::nullopt;
    auto store = VQTopicVideoManager::sharedInstance();
    // The topic id is copied when the block is set, while the section is looked up when the block
    // runs. A change in the store therefore fills whichever tab is shown at that moment.
    store->setChangeblock([weak = weakFromThis<VQTopicDetailInfoTableView>(), topicId] {
        auto self = weak.lock();
        if (!self) return;
        auto section = self->currentSectionInfo();
        if (!section) return;
        // Emptied first, so that a null answer from the store leaves no old rows behind.
        section->localVideos.clear();
        if (auto rows = VQTopicVideoManager::sharedInstance()->getVideosWithTopicID(topicId))
            section->localVideos = std::move(*rows);
        self->refreshTableView();
    });
    // Run once by hand to load the rows already stored; later runs come from changes in the store.
    store->changeblock()();
}

void VQTopicDetailInfoTableView::autoRefreshTopicVideos() {
    if (!refreshTableHeaderView()) addTableHeaderView();
    // Moved without animation, so the offset already holds when the refresh view is given the
    // table on the next line.
    videoTableView()->setContentOffset({0, kAutoRefreshOffset}, false);
    refreshTableHeaderView()->vqRefreshLoading(*videoTableView());
}

// Requests.

void VQTopicDetailInfoTableView::refreshData() {
    if (!dataManager_) return;
    if (!networkOrToast()) {
        refreshTableView();
        return;
    }
    // A null section means the topic's type or sort has no tab, so there is no record to put
    // videos into and no request is sent.
    if (!currentSectionInfo()) {
        showNoKnownKind();
        return;
    }
    dataManager_->getTopicDetailWithItem();
    dataManager_->getTopicHeaderData();
    dataManager_->checkLocalVideosStatusFromOnline();
    dataManager_->getTopicVideosWithFirstPage();
}

// No request was sent, so no answer will end the header's loading state; it is ended here before
// the status view shows its no-network part.
void VQTopicDetailInfoTableView::showNoKnownKind() {
    if (refreshTableHeaderView())
        refreshTableHeaderView()->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
    if (statusVFullScreen_) statusVFullScreen_->setNoNetworkViewHidden(false);
}

void VQTopicDetailInfoTableView::refreshTopicVideos() {
    // The flags are cleared before the new request, since a load marked earlier would keep
    // vqRefreshTableHeaderDataSourceIsLoading answering true. Unlike refreshData, this asks for
    // the videos alone.
    cancelTableViewRefreshLoading();
    if (!dataManager_) return;
    if (!networkOrToast()) {
        refreshTableView();
        return;
    }
    dataManager_->getTopicVideosWithFirstPage();
}

void VQTopicDetailInfoTableView::refreshLocalData() {
    refreshTableView();
    auto section = currentSectionInfo();
    // Scrolls only for the first page: with pageIndex 2 the user is already further down and the
    // list must not jump. A video that was playing when the screen was left also keeps the
    // position.
    if (section && section->pageIndex == 1 && !isPlayingWhenUploadVideo_ && tableViewDelegate_)
        tableViewDelegate_->scrollToSectionView();
}

void VQTopicDetailInfoTableView::refreshPlayer() {
    if (playManager_) playManager_->refreshPlayer();
}

void VQTopicDetailInfoTableView::cancelTableViewRefreshLoading() {
    // Touches only the shown tab; flags of other tabs stay as they were.
    if (auto section = currentSectionInfo()) {
        section->isHeaderLoading = false;
        section->isFooterLoading = false;
    }
}

void VQTopicDetailInfoTableView::refreshHeaderData() {
    if (!videoTableView()->tableHeaderView() || !headerView_ || !dataManager_) return;
    // The description is folded before the lists are shown. headerLists_ keeps the points, which
    // goToPointVC and vqTopicPointView later read from it.
    headerView_->setDescriptionOpen(false);
    headerLists_.show(*headerView_, *dataManager_, isTopicType(VQTopicItem::kCollectTopicType),
                      weakFromThis<VQTopicDetailInfoTableView>());
}

void VQTopicDetailInfoTableView::setTableViewHeaderOfUserListOrPointViewShowWithText(const std::string& text) {
    if (headerView_) TopicHeaderLists::showText(*headerView_, text);
}

bool VQTopicDetailInfoTableView::hasNextPage() {
    // While the list is loading, empty or failed there is no further page to offer, whatever the
    // section's own flag says.
    if (!dataManager_ || dataManager_->hasNoDataToShow()) return false;
    auto section = currentSectionInfo();
    return section && !section->hasNoNextPageData;
}

// Refresh views.

void VQTopicDetailInfoTableView::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    auto section = currentSectionInfo();
    // Header and footer both report here and are told apart by address; a view that is neither is
    // ignored.
    if (refreshTableFooterView() && &view == refreshTableFooterView().get()) {
        if (!networkOrToast()) {
            // No request goes out, so no answer would end the footer's loading state; it has to be
            // ended on the spot.
            refreshTableFooterView()->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
            return;
        }
        if (section) section->isFooterLoading = true;
        if (dataManager_) dataManager_->getTopicVideosWithNextPage();
    } else if (refreshTableHeaderView() && &view == refreshTableHeaderView().get()) {
        if (!networkOrToast()) {
            refreshTableHeaderView()->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
            return;
        }
        // Set before the requests, so that the loading question is answered with true while they
        // are on their way.
        if (section) section->isHeaderLoading = true;
        refreshData();
    }
}

// The view that asks is ignored: a running header load makes the footer's question answer true as
// well, so both kinds count as one.
bool VQTopicDetailInfoTableView::vqRefreshTableHeaderDataSourceIsLoading(View&) {
    auto section = currentSectionInfo();
    return section && (section->isHeaderLoading || section->isFooterLoading);
}

// Scrolling.

void VQTopicDetailInfoTableView::scrollViewDidScroll(ScrollView& scrollView) {
    VQTopicDetailBaseView::scrollViewDidScroll(scrollView);
    observeTableViewScrolling(scrollView);
    if (playManager_) playManager_->scrollViewDidScroll(scrollView);
}

void VQTopicDetailInfoTableView::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    VQTopicDetailBaseView::scrollViewDidEndDragging(scrollView, willDecelerate);
    if (playManager_) playManager_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void VQTopicDetailInfoTableView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    if (playManager_) playManager_->scrollViewDidEndDecelerating(scrollView);
}

void VQTopicDetailInfoTableView::observeTableViewScrolling(ScrollView& scrollView) {
    if (auto screen = parent()) TopicDetailTitleBar::follow(*screen, topicItem_.get(), scrollView.contentOffset().y);
}

// Header actions.

void VQTopicDetailInfoTableView::participateAction() {
    if (isTopicType(VQTopicItem::kCollectTopicType)) {
        // isTopicType is true only with a topic record, so topicItem_ needs no test of its own
        // here.
        VQTopicNewDetailViewController::presentCamera(topicItem_->topic_id());
    } else if (isTopicType(VQTopicItem::kDiscussionTopicType)) {
        Analytics::sharedInstance()->event("topicDetailPublishButtonPressed");
        goToPointVC();
    }
}

void VQTopicDetailInfoTableView::goToPointVC() {
    auto screen = parent();
    auto navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation || !topicItem_) return;
    auto points = make<VQTopicPointViewController>();
    // The next screen starts with the points the header already holds instead of waiting for its
    // own.
    points->setPointArray(headerLists_.points());
    points->setTopicId(topicItem_->topic_id());
    points->setCooperate(topicItem_->cooperate());
    navigation->pushViewController(points, true);
}

void VQTopicDetailInfoTableView::awardAction() {
    Analytics::sharedInstance()->event("prizeButtonPressed");
    // Only a web address opens: the topic's record comes from the site, and any other
    // scheme would hand the browser a local file or another program.
    auto address = topicItem_ ? topicItem_->prizePageAddress() : std::nullopt;
    auto screen = parent();
    auto navigation = screen ? screen->navigationController() : nullptr;
    // A topic without a usable prize address opens nothing, though the press has been counted
    // above.
    if (!address || !navigation) return;
    auto browser = make<VQWebViewViewController>();
    browser->setType(VQWebViewViewController::kLotteryPage);
    browser->setUrl(address);
    navigation->pushViewController(browser, true);
}

void VQTopicDetailInfoTableView::vqTopicPointView(VQTopicPointView& view, std::int64_t clicked) {
    // A click index that matches no shown point opens the full list of points instead of counting
    // as an agreement.
    auto point = headerLists_.shownPoint(clicked);
    if (!point) {
        goToPointVC();
        return;
    }
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    // The count is raised on screen before the server has answered. Counts are stored as text: "9"
    // becomes "10", and a missing count is read as "0" and becomes "1".
    point->setPoint_num(std::to_string(integerValueOfText(point->point_num().value_or("0")) + 1));
    point->setPoint_agreed("1");
    view.updatePointWith(*point, clicked);
    if (dataManager_)
        dataManager_->agreeTopicPointWithPointidOfTopicID(
            point->point_id(), topicItem_ ? topicItem_->topic_id() : std::nullopt, point->point_users());
}

// Video rows.

void VQTopicDetailInfoTableView::shareWithVideo(const std::shared_ptr<Video>& video) {
    if (auto receiver = topicTableDelegate_.lock()) receiver->shareWithVideo(video);
}

void VQTopicDetailInfoTableView::commentWithVideo(const std::shared_ptr<Video>& video) {
    if (auto receiver = topicTableDelegate_.lock()) receiver->commentWithVideo(video);
}

void VQTopicDetailInfoTableView::voteTopicVideoWithVoteid(const std::string& voteId) {
    if (dataManager_) dataManager_->voteTopicVideoWithVoteid(voteId);
}

// Play manager.

double VQTopicDetailInfoTableView::topInScreen(const TableViewCell& cell) const {
    auto screen = parent();
    const View* reference = screen && screen->isViewLoaded() ? screen->view().get() : nullptr;
    // A cell's frame is fixed within the list's content and does not change while scrolling; only
    // after conversion to the screen's view does its top move with the scroll.
    return videoTableView()->convertPointToView(cell.frame().origin, reference).y;
}

// Takes the first visible video row whose top lies strictly between the band's limits; rows of
// other cell classes are skipped. The row number is written only on success, so a caller must test
// the result before using it.
std::shared_ptr<VQTopicVideoCell> VQTopicDetailInfoTableView::visibleCell(std::size_t* row) const {
    for (const auto& path : videoTableView()->indexPathsForVisibleRows()) {
        auto cell = std::dynamic_pointer_cast<VQTopicVideoCell>(videoTableView()->cellForRowAtIndexPath(path));
        if (!cell) continue;
        const double top = topInScreen(*cell);
        if (top > kPlayBandTop && top < kPlayBandBottom) {
            if (row) *row = path.row;
            return cell;
        }
    }
    return nullptr;
}

std::shared_ptr<Video> VQTopicDetailInfoTableView::existPlayableVideo() {
    auto section = currentSectionInfo();
    if (!section || section->videos.empty()) return nullptr;
    std::size_t row = 0;
    if (!visibleCell(&row)) return nullptr;
    // Local videos take up row 0 when there are any. Row 3 is then videos[2], and row 0 has no
    // online video and gives null; without local videos row 3 is videos[3]. The row is compared
    // with the shift before subtracting, because 0 - 1 would wrap in an unsigned type. A section
    // can only come from a data manager, so that pointer is set here.
    const std::size_t shift = dataManager_->hasLocalVideos() ? 1 : 0;
    if (row < shift || row - shift >= section->videos.size()) return nullptr;
    return section->videos[row - shift];
}

void VQTopicDetailInfoTableView::playingChangeWhenScrolling() {
    if (!playingCell_) return;
    const double top = topInScreen(*playingCell_);
    // The limits themselves still count as inside, while visibleCell leaves them out when choosing
    // a row: a row exactly on a limit may go on playing but is not newly chosen.
    if (top >= kPlayBandTop && top <= kPlayBandBottom) return;
    // playingCell_ is kept, so further scrolling outside the band comes here again until another
    // row is chosen; stopPlayer then returns at once because no video is attached.
    if (playManager_) playManager_->stopPlayer();
    playingCell_->playBtn()->setHidden(false);
}

void VQTopicDetailInfoTableView::layoutVisibleCellWithPlayerView(const std::shared_ptr<VQTopicPlayer>& player) {
    // Looks the row up again by the same band test that existPlayableVideo used, so within one
    // refreshPlayer run both settle on the same row.
    auto cell = visibleCell();
    if (!cell || !player) return;
    cell->playBtn()->setHidden(true);
    cell->addSubview(player);
    cell->bringSubviewToFront(player.get());
    player->viewWillAppear();
    // Remembered so that playingChangeWhenScrolling can follow this row and give its play button
    // back.
    playingCell_ = cell;
}

void VQTopicDetailInfoTableView::isPlayerSliderMoving(bool moving) { videoTableView()->setScrollEnabled(!moving); }

// Appearance.

void VQTopicDetailInfoTableView::viewWillAppear() {
    auto screen = parent();
    // The flag was set by viewWillDisappear, so this redraw happens only when a video was playing
    // as the screen was left.
    if (screen && screen->topicDetailType() == 0 && isPlayingWhenUploadVideo_) refreshTableView();
    if (!headerLists_.isEmpty()) refreshHeaderData();
    if (dataManager_) dataManager_->checkLocalVideosStatusFromOnline();
    // The play list is shared, so it is filled again with this tab's videos. An attached video is
    // started again; with none attached only the list and the player are prepared.
    if (playManager_) playManager_->reloadPlayer();
}

void VQTopicDetailInfoTableView::viewWillDisappear() {
    auto engine = VideoPlayer::sharedInstance();
    // A video that is still being fetched is stopped, not just paused.
    if (engine->state() == VideoPlayer::kGettingUrl || engine->state() == VideoPlayer::kLoading) engine->stop();
    // Must be read before the pause below, after which the playing state would be gone.
    isPlayingWhenUploadVideo_ = engine->state() == VideoPlayer::kPlaying;
    engine->pause();
    cancelTableViewRefreshLoading();
    if (playingCell_ && playingCell_->loadingV()) playingCell_->loadingV()->stopAnimating();
    // Taken away before the engine is ended, so that the ending is not reported to a delegate of
    // the screen being left.
    engine->setDelegate({});
    engine->end();
}

// For leaving for good, where viewWillDisappear also runs when the screen may return. With its
// data source and delegate gone the table asks for no more rows, and with the block emptied a
// change in the store no longer redraws it.
void VQTopicDetailInfoTableView::viewWillExit() {
    NotificationCenter::defaultCenter().post(VQTopicLoadingView::kStopNotification);
    videoTableView()->setDataSource({});
    videoTableView()->setDelegate({});
    VQTopicVideoManager::sharedInstance()->setChangeblock({});
}

}  // namespace tavo
