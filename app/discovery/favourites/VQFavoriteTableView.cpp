/*
 * Loads the favourites page by page, shows them as rows of two tiles, and handles playing and
 * removing them. Requests go out through one protocol object, and each carries a dictionary that
 * comes back with the answer and says which request it belongs to. A page answer counts only if
 * its start equals the awaited one; it then updates the held videos, the table and the refresh
 * views. Whether editing is possible is reported to the delegate screen, which in turn switches
 * the table's edit mode. Rows must be reloaded before the refresh views are placed, because the
 * footer's position depends on the content height.
 */
#include "app/discovery/favourites/VQFavoriteTableView.h"

#include <algorithm>

#include "app/discovery/cloud/CloudKeys.h"
#include "app/discovery/cloud/TextHud.h"
#include "app/discovery/favourites/VQFavoriteCell.h"
#include "app/discovery/favourites/VQFavoriteCellItemView.h"
#include "app/kit/ShellKeys.h"
#include "app/services/NetworkTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/AlertView.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kFavouritesToastSeconds = 1.0;
// The failure class of a time-out.
constexpr std::int64_t kFavouritesTimedOut = 5;

void toastFavouritesNoNetwork() {
    Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey), kFavouritesToastSeconds);
}

}  // namespace

// Either view may still be null here, since placeRefreshViews makes them only once a page has been
// merged or a removal has succeeded.
VQFavoriteTableView::~VQFavoriteTableView() {
    if (refreshTableHeaderView_) refreshTableHeaderView_->setDelegate({});
    if (refreshTableFooterView_) refreshTableFooterView_->setDelegate({});
}

std::shared_ptr<VQFavoriteTableView> VQFavoriteTableView::sharedFavoriteTableView() {
    return make<VQFavoriteTableView>();
}

// Pages count from 1, and the index is kept with the table through TableViewAdditional rather than
// in a field of this class.
std::int32_t VQFavoriteTableView::pageIndex() const { return TableViewAdditional::pageIndex(*videoTableView_); }

void VQFavoriteTableView::setPageIndex(std::int32_t index) {
    TableViewAdditional::setPageIndex(*videoTableView_, index);
}

bool VQFavoriteTableView::networkOrToast() const {
    if (Tools::isNetworkAvailable()) return true;
    toastFavouritesNoNetwork();
    return false;
}

// Touches only fields kept with the table; the held videos, the awaited start and the end-of-list
// flag stay as they are.
void VQFavoriteTableView::resetTableViewPages() {
    TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, false);
    setPageIndex(1);
    TableViewAdditional::setPageNumber(*videoTableView_, kPageSize);
    TableViewAdditional::setDataTotalCount(*videoTableView_, -1);
}

// Asks for whatever page the index stands on, so a caller that wants a fresh start sets the index
// to 1 first, as viewWillAppear does.
void VQFavoriteTableView::refreshData() {
    initProtocols();
    if (!Tools::isNetworkAvailable()) {
        toastFavouritesNoNetwork();
        setNoNetworkViewHidden(false);
        return;
    }
    setLoadingViewHidden(false);
    getUserVideosWithCurrentPage();
}

// Leaves the held videos in place while the request runs; collectAnswered replaces them once the
// first page arrives with data. A pull-down that times out therefore still has its rows to show.
void VQFavoriteTableView::getUserVideosWithFirstPage() {
    if (!networkOrToast()) return;
    setPageIndex(1);
    getUserVideosWithRequest();
}

void VQFavoriteTableView::getUserVideosWithCurrentPage() {
    if (!networkOrToast()) return;
    // At page 1 the held videos go before the request is sent, so a time-out then finds an empty
    // list and collectFailed shows the no-network view.
    if (pageIndex() == 1) videoList_.clear();
    getUserVideosWithRequest();
}

void VQFavoriteTableView::getUserVideosWithNextPage() {
    if (!networkOrToast()) return;
    // The index moves on before the answer is known; forgetFailedPage takes it back if the page
    // fails.
    setPageIndex(pageIndex() + 1);
    getUserVideosWithRequest();
}

void VQFavoriteTableView::getUserVideosWithRequest() {
    // With 30 to a page, page 1 starts at 0 and page 3 at 60. The cast comes before the
    // multiplication so that the product is computed in 64 bits. The same start travels in
    // userInfo, which lets an answer be matched to the latest request.
    awaitedStart_ = static_cast<std::int64_t>(kPageSize) * (pageIndex() - 1);
    Dictionary userInfo{{"protocol", cloud::kCollectVideosProtocol}, {"start", awaitedStart_}};
    protocols_->getCollectVideosWithStart(Value(std::to_string(awaitedStart_)), Value(std::to_string(kPageSize)),
                                          userInfo, ProtocolTools::kNetworkNoStore);
}

// Header and footer share this callback and are told apart by address. Without a network no
// request is sent, so no answer would end the pull; the view is told here that loading is over.
void VQFavoriteTableView::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    if (&view == refreshTableHeaderView_.get()) {
        if (!Tools::isNetworkAvailable()) {
            toastFavouritesNoNetwork();
            refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
            return;
        }
        // A new first page may be followed by others again, so placeRefreshViews is allowed to put
        // the footer back.
        hasNoNextPageData_ = false;
        TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, true);
        getUserVideosWithFirstPage();
    } else if (&view == refreshTableFooterView_.get()) {
        if (!Tools::isNetworkAvailable()) {
            toastFavouritesNoNetwork();
            refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
            return;
        }
        TableViewAdditional::setFooterRefreshLoading(*videoTableView_, true);
        getUserVideosWithNextPage();
    }
}

// Both refresh views get the same reply: a load in either direction counts as loading for both.
bool VQFavoriteTableView::vqRefreshTableHeaderDataSourceIsLoading(View&) {
    return TableViewAdditional::isHeaderRefreshLoading(*videoTableView_) ||
           TableViewAdditional::isFooterRefreshLoading(*videoTableView_);
}

void VQFavoriteTableView::scrollViewDidScroll(ScrollView& scrollView) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void VQFavoriteTableView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

// These flags are what vqRefreshTableHeaderDataSourceIsLoading reports, so a path that ends a load
// has to clear them or the refresh views keep hearing that one is running.
void VQFavoriteTableView::clearLoadingFlags() {
    TableViewAdditional::setHeaderRefreshLoading(*videoTableView_, false);
    TableViewAdditional::setFooterRefreshLoading(*videoTableView_, false);
}

void VQFavoriteTableView::endRefreshViews() {
    if (refreshTableHeaderView_)
        refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
    if (refreshTableFooterView_)
        refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
}

void VQFavoriteTableView::placeRefreshViews() {
    Rect table = videoTableView_->frame();
    // The header is as large as the table and ends at y 0, just above the first row, so it comes
    // into sight only when the table is pulled down.
    if (!refreshTableHeaderView_) {
        refreshTableHeaderView_ =
            VQRefreshTableHeaderView::initWithFrame({0, -table.height(), table.width(), table.height()});
        refreshTableHeaderView_->setDelegate(weakFromThis<VQFavoriteTableView>());
    }
    refreshTableHeaderView_->setFrame({0, -table.height(), table.width(), table.height()});
    if (!refreshTableHeaderView_->superview()) videoTableView_->addSubview(refreshTableHeaderView_);

    // The footer is taken out first, so the return below leaves it out once the last page has come
    // back empty. The object itself is kept and can be added again after a pull-down.
    if (refreshTableFooterView_) refreshTableFooterView_->removeFromSuperview();
    if (hasNoNextPageData_) return;
    // With few rows the footer goes below the visible area rather than right under the last row.
    // In a list 500 high, 3 rows of 134 make 402 and the footer sits at 500; 15 rows make 2010 and
    // it sits there.
    double y = std::max(videoTableView_->contentSize().height, bounds().height());
    if (!refreshTableFooterView_) {
        refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame({0, y, table.width(), table.height()});
        refreshTableFooterView_->setDelegate(weakFromThis<VQFavoriteTableView>());
    }
    refreshTableFooterView_->setFrame({0, y, table.width(), table.height()});
    videoTableView_->addSubview(refreshTableFooterView_);
}

void VQFavoriteTableView::forgetFailedPage() {
    // If page 3 fails the index returns to 2, and the next pull-up asks for page 3 again from
    // start 60. It does not go below 1.
    if (pageIndex() > 1) setPageIndex(pageIndex() - 1);
}

void VQFavoriteTableView::showEditable(bool editable) {
    if (auto screen = delegate()) screen->changeEditBtnUserinterfaceEnable(editable);
}

void VQFavoriteTableView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == cloud::kDeleteCollectProtocol) {
        // A refusal of the site (an error code) removed nothing there either.
        deleteAnswered(NetworkTools::isSuccessAnswer(Value(result)), userInfo);
        return;
    }
    if (protocol != cloud::kCollectVideosProtocol) return;
    std::int64_t start = userInfo.get("start").integerValue();
    // Suppose start 60 is awaited and a pull-down then asks for start 0: the answer for 60 no
    // longer matches and is dropped before it can touch the flags or the rows. Setting the field
    // to -1 afterwards marks that nothing is awaited.
    if (start != awaitedStart_) return;
    awaitedStart_ = -1;
    clearLoadingFlags();
    collectAnswered(result, start);
}

void VQFavoriteTableView::collectAnswered(const Dictionary& result, std::int64_t start) {
    // The total is stored even when the answer brings no videos. It is passed on to the player
    // along with the loaded list.
    if (result.contains("num"))
        TableViewAdditional::setDataTotalCount(*videoTableView_,
                                               static_cast<std::int32_t>(result.get("num").integerValue()));
    bool firstPage = start == 0;
    // A page with "data" is merged whatever its code says; one without (or with null) is not
    // held.
    if (!result.contains("data") || result.get("data").isNull()) {
        // A later page without data leaves the rows alone and only steps the index back; a first
        // page without data shows the no-content view and turns editing off.
        if (!firstPage) {
            toastFavouritesNoNetwork();
            forgetFailedPage();
            endRefreshViews();
        } else {
            setNoContentViewHidden(false);
            showEditable(false);
        }
        return;
    }
    setLoadingViewHidden(true);
    if (firstPage) videoList_.clear();
    Videos page;
    // If no videos can be made from the data, the page stays empty and is treated like one that
    // came back empty.
    if (auto videos = Video::videosWithDictionary(result.get("data"))) page = std::move(*videos);
    // With 60 favourites, pages 1 and 2 are full and page 3 is empty; only that third answer marks
    // the end. An empty first page does not set the flag but shows the no-content view below.
    if (!firstPage && page.empty()) {
        Tools::showToastInWindow(cloud::kNoMoreFavourites, kFavouritesToastSeconds);
        hasNoNextPageData_ = true;
    }
    for (auto& video : page) videoList_.push_back(std::move(video));
    if (videoList_.empty()) setNoContentViewHidden(false);
    showEditable(!videoList_.empty());
    // The reload comes before placeRefreshViews, which reads the table's content height to
    // position the footer.
    videoTableView_->reloadData();
    endRefreshViews();
    placeRefreshViews();
}

// Sorts failures as protocolFinishWithResult sorts answers, with the same check against the
// awaited start. A failed removal joins the path of a refused one.
void VQFavoriteTableView::protocolErrorWithResult(const Value& failure, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == cloud::kDeleteCollectProtocol) {
        deleteAnswered(false, userInfo);
        return;
    }
    if (protocol != cloud::kCollectVideosProtocol) return;
    std::int64_t start = userInfo.get("start").integerValue();
    if (start != awaitedStart_) return;
    awaitedStart_ = -1;
    collectFailed(failure, start);
}

// A later page that fails costs only that page: the rows stay and the index steps back. For a
// first page, a time-out keeps the rows already held, if there are some, or else shows the
// no-network view; other failures show the no-content view.
void VQFavoriteTableView::collectFailed(const Value& failure, std::int64_t start) {
    setLoadingViewHidden(true);
    if (start != 0) {
        toastFavouritesNoNetwork();
        forgetFailedPage();
        clearLoadingFlags();
        endRefreshViews();
        return;
    }
    if (failure["NetworkResultType"].integerValue() == kFavouritesTimedOut) {
        toastFavouritesNoNetwork();
        if (!videoList_.empty()) {
            clearLoadingFlags();
            endRefreshViews();
            showEditable(true);
        } else {
            setNoNetworkViewHidden(false);
            showEditable(false);
        }
        return;
    }
    // Whatever else failed, the list does not stay waiting for it.
    clearLoadingFlags();
    endRefreshViews();
    setNoContentViewHidden(false);
    showEditable(false);
}

// Rounds up so that an odd last video gets its own row: 5 videos make 3 rows, 4 make 2, and none
// make 0.
std::size_t VQFavoriteTableView::numberOfRowsInSection(TableView&, std::size_t) { return (videoList_.size() + 1) / 2; }

double VQFavoriteTableView::heightForRowAtIndexPath(TableView&, IndexPath) {
    return VQFavoriteCell::getDefaultHeight();
}

std::shared_ptr<TableViewCell> VQFavoriteTableView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VQFavoriteCell::cellForTableView(table);
    // The row may be new and not yet bound, so it is bound before its tiles are filled. It holds
    // the list weakly, which keeps list, table and row from owning each other in a circle.
    cell->bindBaseTableView(sharedFromThis<VQFavoriteTableView>());
    cell->reloadCellWithVideos(videoList_, path, table);
    return cell;
}

void VQFavoriteTableView::setEdit(bool edit) {
    videoTableView_->setEditing(edit);
    // Reloading passes the rows through cellForRowAtIndexPath again, where each is filled with the
    // table in its new editing state.
    videoTableView_->reloadData();
}

void VQFavoriteTableView::cellGestureRecognizer(GestureRecognizer& recognizer) {
    // One long press reports several states; acting on the first alone switches to edit mode once
    // per press.
    if (recognizer.state() != GestureState::Began) return;
    if (auto screen = delegate()) screen->statusChangeToEdit(true);
}

void VQFavoriteTableView::cellItemClickWithButton(Button& button) {
    // The button does not know its video, so it is read from the tile that holds the button. A tap
    // on a tile with no video does nothing.
    auto tile = std::dynamic_pointer_cast<VQFavoriteCellItemView>(button.superview());
    auto video = tile ? tile->video() : nullptr;
    if (!video) return;
    if (button.tag() == VQFavoriteCellItemView::kPlayTag) {
        // Looks for the same object, not an equal one, to get the index the player starts from. A
        // video that has left the list since the tile was filled is not played.
        auto found = std::find(videoList_.begin(), videoList_.end(), video);
        if (found == videoList_.end()) return;
        if (auto screen = delegate())
            screen->playWithVideos(videoList_, static_cast<std::int32_t>(found - videoList_.begin()),
                                   TableViewAdditional::dataTotalCount(*videoTableView_));
        return;
    }
    if (button.tag() != VQFavoriteCellItemView::kDeleteTag) return;
    auto alert = make<AlertView>("", cloud::kRemoveFavouriteQuestion);
    // "确定" on the left, as in every confirming dialog of the app.
    alert->setCancelButtonTitle(shell::kConfirmTitle, [weak = weakFromThis<VQFavoriteTableView>(), video] {
        if (auto list = weak.lock()) list->deleteWithFavoriteVideo(video);
    });
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

void VQFavoriteTableView::deleteWithFavoriteVideo(const std::shared_ptr<Video>& video) {
    if (!networkOrToast()) return;
    showHUD(cloud::kDeletingFavourite);
    // Remembered until the answer so that viewWillAppear can tell that a removal was pending while
    // the page was off screen. The answer itself finds the video through userInfo.
    deleting_ = video;
    Array ids{Value(video->flvid().value_or(""))};
    protocols_->deleteCollectVideosWithFlvids(
        Value(std::move(ids)), Dictionary{{"protocol", cloud::kDeleteCollectProtocol}, {"video", Value(video)}},
        ProtocolTools::kNetworkNoStore);
}

void VQFavoriteTableView::deleteAnswered(bool success, const Dictionary& userInfo) {
    // The pending mark and the overlay go first, whatever the result, so a refused removal does
    // not leave the list covered.
    deleting_.reset();
    hideHUD();
    if (!success) {
        Tools::showToastInWindow(cloud::kDeleteFavouriteFailed, kFavouritesToastSeconds);
        return;
    }
    Tools::showToastInWindow(cloud::kDeletedFavourite, kFavouritesToastSeconds);
    auto video = userInfo.get("video").objectAs<Video>();
    // The video leaves the list only after the site has confirmed, and those behind it move up one
    // place, so the rows have to be rebuilt: from 5 videos to 4, the table goes from 3 rows to 2.
    std::erase(videoList_, video);
    refreshLocalData();
    if (!videoList_.empty()) {
        setNoContentViewHidden(true);
        showEditable(true);
        return;
    }
    setNoContentViewHidden(false);
    // With the last favourite gone there is nothing left to edit, so the screen is sent back to
    // normal mode before its edit button is disabled.
    if (auto screen = delegate()) screen->statusChangeToEdit(false);
    showEditable(false);
}

// Shows the held videos again without asking the site.
void VQFavoriteTableView::refreshLocalData() {
    videoTableView_->reloadData();
    endRefreshViews();
    placeRefreshViews();
}

void VQFavoriteTableView::showHUD(const std::string& text) { hud_ = TextHud::show(sharedFromThis<View>(), text); }

void VQFavoriteTableView::hideHUD() {
    TextHud::hide(sharedFromThis<View>());
    hud_.reset();
}

void VQFavoriteTableView::viewWillAppear() {
    initProtocols();
    bool wasOffScreen = offScreen_;
    offScreen_ = false;
    // Starts over only if a page or a removal was still pending on return; otherwise the rows and
    // the paging stay as they were. On the first appearance the off-screen flag is still false, so
    // the load begun by the screen goes on undisturbed.
    if (wasOffScreen && (awaitedStart_ >= 0 || deleting_)) {
        // An answer came while the page was off screen and was not delivered: the list
        // starts over rather than wait for it, or stay covered by the deletion's overlay.
        deleting_.reset();
        hideHUD();
        clearLoadingFlags();
        endRefreshViews();
        hasNoNextPageData_ = false;
        // Must come before refreshData, which asks for the current page and empties the held
        // videos only at page 1.
        setPageIndex(1);
        refreshData();
    }
    if (videoList_.empty()) showEditable(false);
}

void VQFavoriteTableView::viewWillDisappear() {
    // Answers that come while the page is off screen are not delivered.
    if (protocols_) protocols_->setDelegate({});
    // Tells the next viewWillAppear that answers may have been missed, which it cannot see from
    // the awaited start alone.
    offScreen_ = true;
    VQFavoriteBaseTableView::viewWillDisappear();
}

}  // namespace tavo
