/*
 * Draws the shared play list as a table and turns taps, pulls and list answers into calls on that
 * list and on the player. Requests go out through PlayListManager; a success or a plain failure
 * comes back into refreshViews, which picks the kind and the list to show and reloads the table.
 * The table's callbacks then read those two, videoType_ and resultArray(), and leave the row
 * layout to VideoRelatedCell. The table exists only after the first layoutVideoTableView, so code
 * that may run earlier tests for it.
 */
#include "app/detail/VideoRelatedView.h"

#include <algorithm>

#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/ImageView.h"

namespace tavo {

using namespace platform;

namespace {

bool isTopicFavouritesOrCloud(int kind) { return kind == 6 || kind == 7 || kind == 9; }
bool isEpisodeList(int kind) { return kind == 2 || kind == 3; }

// Compares pointers, not video ids: another object for the same video is not found, and of
// duplicates the first position counts.
std::optional<std::size_t> positionOf(const VideoRelatedView::Videos& list, const std::shared_ptr<Video>& video) {
    auto found = std::find(list.begin(), list.end(), video);
    if (found == list.end()) return std::nullopt;
    return static_cast<std::size_t>(found - list.begin());
}

}  // namespace

// The empty list is static because a reference to it leaves the function.
const VideoRelatedView::Videos& VideoRelatedView::resultArray() const {
    static const Videos empty;
    return shownList_ ? shownList_->playList() : empty;
}

// With a total of 40 the answer is 1, so a list of one item still counts as unloaded; with a total
// of 1 it is 0, and that single item is the whole series.
std::size_t VideoRelatedView::startItemCount(const PlayListManager& list) {
    return list.isSeries() && list.totalcount() != 1 ? 1 : 0;
}

bool VideoRelatedView::isOwnRefreshView(const View& view) const {
    return &view == refreshTableHeaderView_.get() || &view == refreshTableFooterView_.get();
}

void VideoRelatedView::willRotateToInterfaceOrientation(InterfaceOrientation orientation) {
    if (orientation == InterfaceOrientation::Portrait) tableViewScrollToPlayingIndex();
}

// The frame is set before the table is laid out, since layoutVideoTableView chooses the panel look
// from this view's own width.
void VideoRelatedView::layoutMySelfView() {
    VideoBaseView::layoutMySelfView();
    if (auto parent = superview()) setFrame({0, 0, parent->bounds().width(), parent->bounds().height()});
    layoutVideoTableView();
}

void VideoRelatedView::layoutVideoTableView() {
    auto parent = superview();
    Rect frame{0, 0, parent ? parent->bounds().width() : bounds().width(),
               parent ? parent->bounds().height() : bounds().height()};
    // Later calls only resize the table; the picture follows by its autoresizing mask.
    if (videoTableView_) {
        videoTableView_->setFrame(frame);
        return;
    }
    videoTableView_ = make<TableView>(frame, TableViewStyle::Plain);
    videoTableView_->setDataSource(weakFromThis<VideoRelatedView>());
    videoTableView_->setDelegate(weakFromThis<VideoRelatedView>());
    videoTableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    auto panelLook = [&] {
        // The table has no background view of its own: the panel's picture lies under it.
        auto picture = make<ImageView>(frame);
        picture->setImage(imageNamed(kPanelPicture));
        picture->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(picture);
        videoTableView_->setBackgroundColor(Color::clear());
    };
    // The block captures locals by reference, which holds because it runs before this call
    // returns. It adds the picture ahead of the table, so the picture ends up underneath; the
    // portrait layout passes no block and gets none.
    VideoRelatedCell::whichLayoutWithWidth(bounds().width(), nullptr, panelLook, panelLook, nullptr);
    addSubview(videoTableView_);
    // The table was just added on top and would otherwise cover the status view.
    if (statusView_) bringSubviewToFront(statusView_.get());
}

// Without a connection the retry stops at a toast and the base's handling is not reached.
void VideoRelatedView::noNetNeedRefreshData() {
    if (Tools::isNetworkAvailable())
        VideoBaseView::noNetNeedRefreshData();
    else
        Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"), 1.0);
}

void VideoRelatedView::noContentNeedRefreshData() {
    if (Tools::isNetworkAvailable())
        VideoBaseView::noContentNeedRefreshData();
    else
        Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"), 1.0);
}

void VideoRelatedView::tableViewScrollToPlayingIndex() {
    // Counted ahead of the checks, so requests that end up scrolling nothing are included.
    ++scrolls_;
    auto list = PlayListManager::sharedInstance();
    int index = list->playingItemIndex();
    if (!videoTableView_ || index < 0 || static_cast<std::size_t>(index) >= list->playList().size()) return;
    if (!isEpisodeList(videoType_)) return;
    IndexPath row = VideoRelatedCell::indexPathWithVType(videoType_, static_cast<int>(list->playList().size()), index,
                                                         *videoTableView_);
    videoTableView_->reloadData();
    // The row comes from the play list, the row count from the list shown. A series with only its
    // start episode passes the index check above while the list shown may be empty, so the row is
    // checked again after the reload.
    if (row.row < videoTableView_->numberOfRowsInSection(0))
        videoTableView_->scrollToRowAtIndexPath(row, TableViewScrollPosition::Middle, false);
}

void VideoRelatedView::addTableHeaderView() {
    if (!videoTableView_) return;
    if (refreshTableHeaderView_) refreshTableHeaderView_->removeFromSuperview();
    refreshTableHeaderView_.reset();
    // Episode lists get a plain 15-point spacer and no pull-down refresh; the old refresh header
    // is already gone by then.
    if (isEpisodeList(videoType_)) {
        videoTableView_->setTableHeaderView(
            make<View>(Rect{0, 0, videoTableView_->bounds().width(), kSeriesHeaderHeight}));
        return;
    }
    videoTableView_->setTableHeaderView(nullptr);
    double height = videoTableView_->bounds().height();
    // Sits directly above the content: in a table 400 points high it spans -400 to 0 and shows
    // only when the list is pulled down.
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, bounds().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<VideoRelatedView>());
    videoTableView_->addSubview(refreshTableHeaderView_);
}

void VideoRelatedView::removeFooterView() {
    if (refreshTableFooterView_) refreshTableFooterView_->removeFromSuperview();
    refreshTableFooterView_.reset();
}

void VideoRelatedView::addTableFooterView() {
    if (!videoTableView_) return;
    removeFooterView();
    double height = videoTableView_->bounds().height();
    // Below the content, or below the page when the content is shorter: 200 points of rows in a
    // 400-point page put the footer at 400, out of sight until pulled.
    double y = std::max(videoTableView_->contentSize().height, bounds().height());
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame({0, y, bounds().width(), height});
    refreshTableFooterView_->setDelegate(weakFromThis<VideoRelatedView>());
    videoTableView_->addSubview(refreshTableFooterView_);
}

void VideoRelatedView::reloadDataWithPlayingVideo() {
    VideoBaseView::reloadDataWithPlayingVideo();
    if (videoTableView_) videoTableView_->reloadData();
    auto list = PlayListManager::sharedInstance();
    auto playing = list->playingVideo();
    const Videos& items = list->playList();
    // A single video's related items belong to that video, so a filled list counts as loaded only
    // if it was asked for the same flvid. A video without one never matches and leads to a new
    // request.
    bool sameVideo = video_ && playing && video_->flvid() && video_->flvid() == playing->flvid();
    // Kinds 6, 7 and 9 and offline lists count as loaded even when empty, so none of them is
    // requested here.
    bool loaded = list->isOffline() || (list->isSeries() && items.size() > startItemCount(*list)) ||
                  (!list->isSeries() && !items.empty() && sameVideo) || isTopicFavouritesOrCloud(list->videoType());
    if (loaded) {
        refreshViews();
        return;
    }
    setLoadingViewHidden(false);
    if (videoTableView_) videoTableView_->setContentOffset({0, 0}, false);
    // Remembered before the request, so that the next call can recognise the list as this video's.
    video_ = playing;
    list->refresh();
}

void VideoRelatedView::refreshViews() {
    setLoadingViewHidden(true);
    if (videoTableView_) {
        // Both flags are cleared first, since vqRefreshTableHeaderDataSourceIsLoading reports busy
        // while either is set.
        TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, false);
        TableViewAdditional::setFooterRefreshLoading(*videoTableView_, false);
    }
    auto list = PlayListManager::sharedInstance();
    videoType_ = list->videoType();
    bool unloadedSeries = list->isSeries() && list->playList().size() <= startItemCount(*list);
    // A series holding only its start episode is shown as empty, which leads to one of the two
    // state views below instead of a lone episode.
    shownList_ = unloadedSeries ? nullptr : list;
    if (resultArray().empty()) {
        if (serverHasNone_)
            setNoContentViewHidden(false);
        else
            setNoNetworkViewHidden(false);
        return;
    }
    if (!videoTableView_) return;
    videoTableView_->reloadData();
    // The refresh views hear that loading has ended before they are replaced or removed further
    // down.
    if (refreshTableHeaderView_)
        refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    if (refreshTableFooterView_)
        refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    if (!list->isOffline() && !list->isAlbum()) addTableHeaderView();
    // The footer is rebuilt on each refresh because its place depends on the content height. With
    // 20 of 45 items loaded it returns; with 45 of 45 it stays away.
    removeFooterView();
    if (static_cast<std::int64_t>(resultArray().size()) < list->totalcount()) addTableFooterView();
}

void VideoRelatedView::playWithVideo(const std::shared_ptr<Video>& video) {
    VideoBaseView::playWithVideo(video);
    auto list = PlayListManager::sharedInstance();
    auto position = positionOf(list->playList(), video);
    if (!position) return;  // not an item of the list shown
    auto i = static_cast<std::int64_t>(*position);
    std::int64_t total = list->totalcount();
    std::int64_t playing = list->playingItemIndex();
    int kind = list->videoType();
    // In these lists a tap on the playing item does nothing. In other lists it starts the item
    // again, except for the last one, handled below.
    if ((list->isOffline() || isTopicFavouritesOrCloud(kind)) && i == playing) return;
    // With a total of 20, a tap on item 19 while 19 plays is ignored unless the player is idle.
    // The second case needs index 0 to be the last too, so it applies only to a total of 1.
    bool replayOfLast = i == total - 1 && (i == playing || (i == 0 && !list->isUpdateFinished()));
    if (replayOfLast && VideoPlayer::sharedInstance()->state() != VideoPlayer::kIdle) return;
    playWithIndex(*position);
}

// Does not check the index; playWithVideo passes a position it has just found. The player stops
// while the list still names the previous item, and play() runs once the list names the new one.
void VideoRelatedView::playWithIndex(std::size_t index) {
    setLoadingViewHidden(false);
    auto player = VideoPlayer::sharedInstance();
    player->stopForRecord(false);
    auto list = PlayListManager::sharedInstance();
    if (list->isSingle()) Analytics::sharedInstance()->event("relatedItemClicked");
    list->setPlayingItemIndex(static_cast<int>(index));
    player->play();
}

bool VideoRelatedView::isContentEnoughBig(double height) const {
    return !videoTableView_ || height >= videoTableView_->contentSize().height;
}

void VideoRelatedView::onPlayingVideoChanged() {
    VideoBaseView::onPlayingVideoChanged();
    auto list = PlayListManager::sharedInstance();
    switch (list->videoType()) {
        case -1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 9:
        case 10: {
            setLoadingViewHidden(true);
            auto count = static_cast<std::int64_t>(list->playList().size());
            // Playing the last loaded item fetches the next page: with 20 of 45 loaded, index 19
            // asks for more and index 18 only refreshes.
            if (count < list->totalcount() && list->playingItemIndex() == count - 1)
                list->requestMore();
            else
                refreshViews();
            break;
        }
        case 0:
        case 1:
        case 4:
            // The loading view stays up for these kinds until a later refreshViews hides it.
            setLoadingViewHidden(false);
            if (videoTableView_) videoTableView_->reloadData();
            break;
        default: break;
    }
}

void VideoRelatedView::onPlayListRequestSuccess() {
    VideoBaseView::onPlayListRequestSuccess();
    // refreshViews reads serverHasNone_, so here the flag is cleared after it; on a failure it is
    // cleared before, so that an empty list shows the no-network view.
    refreshViews();
    serverHasNone_ = false;  // the next answer speaks for itself
}

void VideoRelatedView::onPlayListRequestFailed() {
    VideoBaseView::onPlayListRequestFailed();
    serverHasNone_ = false;
    refreshViews();
}

void VideoRelatedView::onPlayListRequestFailedForNoContent() {
    VideoBaseView::onPlayListRequestFailedForNoContent();
    serverHasNone_ = true;
    setNoContentViewHidden(false);
}

void VideoRelatedView::onPlayListPageFinal() {
    VideoBaseView::onPlayListPageFinal();
    // Must come before removeFooterView, which drops the pointer.
    if (refreshTableFooterView_ && videoTableView_)
        refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    removeFooterView();
}

void VideoRelatedView::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    // Header and footer both report here and are told apart by address; a refresh view that has
    // since been replaced matches neither and is ignored.
    if (!videoTableView_ || !isOwnRefreshView(view)) return;
    auto list = PlayListManager::sharedInstance();
    if (&view == refreshTableHeaderView_.get()) {
        if (isTopicFavouritesOrCloud(list->videoType())) {
            // Kinds 6, 7 and 9 are not reloaded by pulling: the header is closed at once without a
            // request.
            refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
            return;
        }
        TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, true);
        video_ = list->playingVideo();
        list->refresh();
        return;
    }
    TableViewAdditional::setFooterRefreshLoading(*videoTableView_, true);
    video_ = list->playingVideo();
    list->requestMore();
}

bool VideoRelatedView::vqRefreshTableHeaderDataSourceIsLoading(View&) {
    return videoTableView_ && (TableViewAdditional::isHeaderRefreshLoading(*videoTableView_) ||
                               TableViewAdditional::isFooterRefreshLoading(*videoTableView_));
}

std::size_t VideoRelatedView::numberOfRowsInSection(TableView& table, std::size_t) {
    return VideoRelatedCell::numberOfRowsInSectionWithVType(videoType_, resultArray(), table);
}

// Rows are reused, so items and page are set on every call; the item buttons play through that
// page.
std::shared_ptr<TableViewCell> VideoRelatedView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VideoRelatedCell::cellForTableView(table, videoType_);
    cell->reloadCellWithVideos(resultArray(), path, table);
    cell->setBaseView(weakFromThis<VideoBaseView>());
    return cell;
}

double VideoRelatedView::heightForRowAtIndexPath(TableView& table, IndexPath) {
    return VideoRelatedCell::cellHeightForVideoType(videoType_, table);
}

// Playing is left to the buttons inside the row; selecting the row itself only removes its
// highlight.
void VideoRelatedView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
}

void VideoRelatedView::scrollViewDidScroll(ScrollView& scrollView) {
    dealScrollViewTranslation(scrollView.panGestureRecognizer()->translationInView(&scrollView),
                              scrollView.contentOffset());
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void VideoRelatedView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace tavo
