/*
 * Runs the published list from request to redraw. A request takes its page from values kept on the
 * table and carries a protocol name, which comes back with the answer and decides how it is
 * handled. List answers go into sections_, which then fills sectionDateList_ and sectionList_ for
 * the table; a poll's answer only updates videos already in those lists. A delete changes all
 * three together before the table animates, and a full reload follows once the animation has had
 * time to end. The edit button is switched along the way according to whether there are rows to
 * edit.
 */
#include "app/uploads/VQUploadedTableView.h"
#include "app/uploads/UploadsTexts.h"
#include "platform/ui/Application.h"

#include <algorithm>

#include "app/services/NetworkTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/UploadManager.h"
#include "app/transfer/upload/UploadManagerVideo.h"
#include "app/uploads/PublishedSections.h"
#include "app/uploads/VQUploadedVideoCell.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kToastSeconds = 1.0;
// Codes of a refused delete that get their own text in onDeleteFailed. The two restricted codes
// share one text, and any other code gets the general failure text.
constexpr int kDeleteChosen = -7;
constexpr int kDeleteRestricted = -8;
constexpr int kDeleteRestrictedToo = -9;
constexpr double kHudMargin = 10;
constexpr double kHudOffset = 80;
}  // namespace

std::shared_ptr<VQUploadedTableView> VQUploadedTableView::sharedUploadedTableView() {
    return make<VQUploadedTableView>();
}

VQUploadedTableView::~VQUploadedTableView() {
    // setEdit and onDeleted queue their redraws with this list as the owner, which is what lets
    // them be cancelled here.
    RunLoop::main().cancelDelayedCalls(this);
    // The refresh views are shared pointers and may outlive the list for a moment, so they must
    // stop reporting to it.
    if (refreshTableHeaderView_) refreshTableHeaderView_->setDelegate({});
    if (refreshTableFooterView_) refreshTableFooterView_->setDelegate({});
}

void VQUploadedTableView::layoutSubviewsWithFrame(const Rect& frame) {
    VQUploadBaseTableView::layoutSubviewsWithFrame(frame);
    // Each layout with a frame also sets paging back to page 1; the sections already loaded are
    // not touched.
    resetTableViewPages();
}

void VQUploadedTableView::resetTableViewPages() {
    const auto& table = *videoTableView();
    TableViewAdditional::setHeaderRefreshLoading(table, false);
    TableViewAdditional::setPageIndex(table, 1);
    TableViewAdditional::setPageNumber(table, kPageSize);
    // Stands until an answer brings "num", and cannot be confused with a real total of 0.
    TableViewAdditional::setDataTotalCount(table, -1);
}

void VQUploadedTableView::showNoNetworkToast() {
    Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"), kToastSeconds);
}

void VQUploadedTableView::tellEditButtonEnabled(bool enabled) {
    if (auto screen = delegate()) screen->changeEditBtnUserinterfaceEnable(enabled);
}

// MARK: - Requests

void VQUploadedTableView::refreshData() {
    initProtocols();
    // Editing stays off until an answer shows that there are rows.
    tellEditButtonEnabled(false);
    if (Tools::isNetworkAvailable()) {
        setLoadingViewHidden(false);
        getUserVideosWithFirstPage();
    } else {
        showNoNetworkToast();
        setNoNetworkViewHidden(false);
    }
}

void VQUploadedTableView::getUserVideosWithFirstPage() {
    // Checked before the page index is changed, so an offline call leaves paging where it was.
    if (!Tools::isNetworkAvailable()) return showNoNetworkToast();
    TableViewAdditional::setPageIndex(*videoTableView(), 1);
    getUserVideosWithRequest();
}

void VQUploadedTableView::getUserVideosWithNextPage() {
    if (!Tools::isNetworkAvailable()) return showNoNetworkToast();
    const auto& table = *videoTableView();
    // The index moves before the request because the request works out its start from it: going
    // from page 1 to 2 asks from video 30.
    TableViewAdditional::setPageIndex(table, TableViewAdditional::pageIndex(table) + 1);
    getUserVideosWithRequest();
}

void VQUploadedTableView::getUserVideosWithCurrentPage() {
    // From page 2 on, repeating the list request would ask for the last page loaded and add it to
    // the list again; the poll asks from the start and adds nothing.
    if (TableViewAdditional::pageIndex(*videoTableView()) < 2)
        getUserVideosWithRequest();
    else
        timerGetUserVideosWithRequest();
}

void VQUploadedTableView::getUserVideosWithRequest() {
    initProtocols();
    const auto& table = *videoTableView();
    const std::int32_t size = TableViewAdditional::pageNumber(table);
    // Pages count from 1 and starts from 0: with 30 to a page, page 1 starts at 0 and page 3 at (3
    // - 1) * 30 = 60.
    const std::int32_t start = (TableViewAdditional::pageIndex(table) - 1) * size;
    protocols()->getUserVideosWithStart(std::to_string(start), std::to_string(size), {{kProtocolKey, kListProtocol}},
                                        1);
}

void VQUploadedTableView::timerGetUserVideosWithRequest() {
    initProtocols();
    const std::int32_t size = TableViewAdditional::pageNumber(*videoTableView());
    // Starts at 0 whatever the page index says, and leaves that index alone. The poll's protocol
    // name is what keeps its answer from being parsed as a page.
    protocols()->getUserVideosWithStart("0", std::to_string(size), {{kProtocolKey, kPollProtocol}}, 1);
}

// MARK: - Answers

void VQUploadedTableView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const auto& table = *videoTableView();
    // Both flags are lowered before the protocol is looked at, so an answer of any kind ends the
    // loading state that the refresh views ask about.
    TableViewAdditional::setFooterRefreshLoading(table, false);
    TableViewAdditional::setHeaderRefreshLoading(table, false);
    const std::string protocol = userInfo.get(kProtocolKey).stringValue();
    if (protocol == kPollProtocol) return refreshShownVideos(result.get("data"));
    if (protocol != kListProtocol) return;
    setLoadingViewHidden(true);
    if (const Value* num = result.find("num")) {
        const auto total = num->integerValue();
        TableViewAdditional::setDataTotalCount(table, static_cast<std::int32_t>(total));
        // A total of 0 is stored but not posted, and the edit button is then left to the handling
        // of "data" below.
        if (total > 0) {
            platform::NotificationCenter::defaultCenter().post(
                std::string(keys::kPublishedCountNotification), nullptr,
                Dictionary{{std::string(keys::kPublishedCountKey), total}});
            tellEditButtonEnabled(true);
        }
    }
    // One arm is a fresh Value(), so the result is a temporary that the const reference keeps
    // alive. A config that is missing or not a dictionary ends as no server time.
    const Value& serverTime =
        result.get("config").isDictionary() ? result.get("config").dictionary().get("server_time") : Value();
    // Stored before the data is parsed, because parsing reloads the table and headerServerTime
    // hands out this value.
    serverTimeStr_ = serverTime.isNil() ? std::nullopt : std::optional<std::string>(serverTime.stringValue());
    if (const Value* data = result.find("data"); data && !data->isNil() && !data->isNull()) {
        // A missing, nil or null "data" never gets here: on page 1 it shows the no-content view,
        // on later pages a toast, with the loaded rows kept.
        parseProtocolResultTosectionDictionary(*data);
    } else if (TableViewAdditional::pageIndex(table) <= 1) {
        setNoContentViewHidden(false);
        tellEditButtonEnabled(false);
    } else {
        showNoNetworkToast();
    }
}

void VQUploadedTableView::parseProtocolResultTosectionDictionary(const Value& data) {
    const auto& table = *videoTableView();
    const bool firstPage = TableViewAdditional::pageIndex(table) <= 1;
    // Page 1 replaces the list, while later pages are merged into the sections that are there.
    // Without the clearing, a refresh would keep videos that the site no longer returns.
    if (firstPage) {
        sections_.clear();
        sectionList_.clear();
    }
    // Data that cannot be read as videos counts as an empty page.
    const auto videos = Video::videosWithDictionary(data).value_or(std::vector<std::shared_ptr<Video>>{});
    // The end is recognised by an empty page, not by the total. With 60 videos, page 2 brings the
    // last 30 and the footer stays; page 3 asks from 60, gets nothing, and the footer is then left
    // out.
    if (!firstPage && videos.empty()) {
        if (updateTag_ == 0) Tools::showToastInWindow(uploads::kNoMoreContent, kToastSeconds);
        updateTag_ = 1;
        hasNoNextPageData_ = true;
    }
    sections_.add(videos);
    // Both lists are filled in one call, so that index s means the same day in each; onDeleted
    // relies on this.
    sections_.list(sectionDateList_, sectionList_);
    setNoContentViewHidden(!sectionList_.empty());
    tellEditButtonEnabled(!sectionList_.empty());
    videoTableView()->reloadData();
    // Has to follow the reload, since the footer is placed by the table's new content height.
    finishRefreshViews();
}

void VQUploadedTableView::finishRefreshViews() {
    const auto& table = videoTableView();
    // The old views are told that loading has ended before they are replaced. The footer comes
    // back only while hasNextPage holds, so after the last page there is nothing to pull up.
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*table);
    addTableHeaderView();
    removeFooterView();
    if (hasNextPage()) addTableFooterView();
}

void VQUploadedTableView::refreshShownVideos(const Value& data) {
    const auto fresh = Video::videosWithDictionary(data);
    // Reloads only when refreshShown reports true, so a poll without news does not redraw the
    // rows.
    if (fresh && PublishedSections::refreshShown(sectionList_, *fresh)) videoTableView()->reloadData();
}

void VQUploadedTableView::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    // A failed poll stays silent: the rows shown remain, and the next list request reports a
    // lasting problem.
    if (userInfo.get(kProtocolKey).stringValue() != kListProtocol) return;
    const auto& table = *videoTableView();
    setLoadingViewHidden(true);
    const auto clearLoading = [&] {
        TableViewAdditional::setFooterRefreshLoading(table, false);
        TableViewAdditional::setHeaderRefreshLoading(table, false);
        if (refreshTableHeaderView_)
            refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
        if (refreshTableFooterView_)
            refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
    };
    // When a later page fails, the pages already loaded stay usable, so a toast is enough and no
    // full-size view covers them.
    if (TableViewAdditional::pageIndex(table) > 1) {
        showNoNetworkToast();
        clearLoading();
        return;
    }
    const Value& kind = result.isDictionary() ? result.dictionary().get("NetworkResultType") : Value();
    if (!kind.isNil() && kind.intValue() == NetworkTools::kTimedOut) {
        showNoNetworkToast();
        // A refresh that timed out keeps the old rows and lets them be edited; only a list without
        // rows gives way to the no-network view.
        if (!sectionList_.empty()) {
            clearLoading();
            tellEditButtonEnabled(true);
        } else {
            setNoNetworkViewHidden(false);
            tellEditButtonEnabled(false);
        }
        return;
    }
    // Without a failure class of its own, an empty first page is what the user sees.
    setNoContentViewHidden(false);
    tellEditButtonEnabled(false);
}

// MARK: - Appearing, edit mode, taps

void VQUploadedTableView::viewWillAppear() {
    VQUploadBaseTableView::viewWillAppear();
    // Pairs with viewWillDisappear, which takes the delegate away. The client may not exist yet,
    // as the request methods call initProtocols themselves.
    if (protocols()) protocols()->setDelegate(weakFromThis<VQUploadedTableView>());
    // Only switches the button off; switching it on is left to the code that has seen rows.
    if (sectionList_.empty()) tellEditButtonEnabled(false);
}

void VQUploadedTableView::viewWillDisappear() {
    VQUploadBaseTableView::viewWillDisappear();
    if (protocols()) protocols()->setDelegate({});
}

void VQUploadedTableView::setEdit(bool editing) {
    videoTableView()->setEditing(editing, true);
    // Waits 0.4 s because an immediate reload would cut off the animation into or out of edit
    // mode.
    RunLoop::main().after(
        kRedrawDelay,
        [weak = weakFromThis<VQUploadedTableView>()] {
            if (auto self = weak.lock()) self->videoTableView()->reloadData();
        },
        this);
}

void VQUploadedTableView::cellItemClickWithButton(View& button) {
    // Other buttons of a row reach this method too, and are ignored here.
    if (button.tag() != kPlayButtonTag) return;
    // The list hears the queue while a row of it was last touched; it ignores what it hears.
    UploadManager::sharedUploadManager()->setDelegate(weakFromThis<VQUploadedTableView>());
    if (auto video = recordOf<Video>(button)) playVideo(video);
}

void VQUploadedTableView::playVideo(const std::shared_ptr<Video>& video) {
    if (auto screen = delegate()) screen->playWithVideo(video);
}

void VQUploadedTableView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    // Done before the checks, so the highlight goes away even when the video cannot be played.
    table.deselectRowAtIndexPath(path, true);
    auto video = videoAt(path);
    if (!video) return;
    if (video->video_status() == VQUploadedVideoCell::kPublished)
        playVideo(video);
    else if (video->video_status() == VQUploadedVideoCell::kTranscodingFailed)
        Tools::showToastInWindow(uploads::kCannotPlay);
    else
        Tools::showToastInWindow(uploads::kStillProcessing);
}

void VQUploadedTableView::willBeginEditingRowAtIndexPath(TableView&, IndexPath) {
    if (auto screen = delegate()) screen->statusChangeToEdit(true);
}

void VQUploadedTableView::didEndEditingRowAtIndexPath(TableView&, IndexPath) {
    if (auto screen = delegate()) screen->statusChangeToEdit(false);
}

// MARK: - Table

std::shared_ptr<TableViewCell> VQUploadedTableView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VQUploadedVideoCell::cellForTableView(table);
    // The table must be given a cell, so a section beyond the list yields an unfilled row instead
    // of null.
    if (path.section < sectionList_.size())
        cell->bindCellWithVideo(sectionList_[path.section]->videosOfSection(), table, path);
    return cell;
}

// MARK: - Refresh views

void VQUploadedTableView::addTableHeaderView() {
    const auto& table = videoTableView();
    table->setTableHeaderView(nullptr);
    if (refreshTableHeaderView_) refreshTableHeaderView_->removeFromSuperview();
    const double height = table->bounds().height();
    // Sits directly above the first row, out of sight until the table is pulled down: for a table
    // 400 high it starts at y = -400. It is an ordinary subview, so it takes no room in the
    // content.
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, frame().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<VQUploadedTableView>());
    table->addSubview(refreshTableHeaderView_);
}

void VQUploadedTableView::addTableFooterView() {
    removeFooterView();
    const auto& table = videoTableView();
    const double height = table->bounds().height();
    // Keeps the footer below the visible area when there are few rows: content of 152 in a list
    // 400 high gives 400, content of 900 gives 900.
    const double top = std::max(table->contentSize().height, frame().height());
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame({0, top, frame().width(), height});
    refreshTableFooterView_->setDelegate(weakFromThis<VQUploadedTableView>());
    table->addSubview(refreshTableFooterView_);
}

void VQUploadedTableView::removeFooterView() {
    if (!refreshTableFooterView_) return;
    refreshTableFooterView_->removeFromSuperview();
    // Cleared as well as removed, because the other methods take a non-null pointer to mean that a
    // footer is showing.
    refreshTableFooterView_.reset();
}

void VQUploadedTableView::vqRefreshTableHeaderDidTriggerRefresh(View& view) {
    const auto& table = *videoTableView();
    // Both refresh views report through this one method and are told apart by address.
    if (refreshTableFooterView_ && &view == refreshTableFooterView_.get()) {
        if (Tools::isNetworkAvailable()) {
            // Raised before the request, so the list already counts as busy when a view asks
            // again.
            TableViewAdditional::setFooterRefreshLoading(table, true);
            getUserVideosWithNextPage();
        } else {
            showNoNetworkToast();
            // No answer will come to end the pull, so the view is told at once that loading is
            // over.
            refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
        }
    } else if (refreshTableHeaderView_ && &view == refreshTableHeaderView_.get()) {
        if (Tools::isNetworkAvailable()) {
            // Starting again from page 1 makes later pages possible again, so the footer can
            // return.
            hasNoNextPageData_ = false;
            TableViewAdditional::setHeaderRefreshLoading(table, true);
            getUserVideosWithFirstPage();
        } else {
            showNoNetworkToast();
            refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView());
        }
    }
}

bool VQUploadedTableView::vqRefreshTableHeaderDataSourceIsLoading(View&) {
    const auto& table = *videoTableView();
    // Either flag makes the list busy for both views: while the next page loads, the header is
    // also told that loading is under way.
    return TableViewAdditional::isHeaderRefreshLoading(table) || TableViewAdditional::isFooterRefreshLoading(table);
}

void VQUploadedTableView::scrollViewDidScroll(ScrollView& scrollView) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void VQUploadedTableView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

// MARK: - Deleting

void VQUploadedTableView::deleteVideoAtIndexPath(IndexPath path) {
    UploadManager::sharedUploadManager()->setDelegate(weakFromThis<VQUploadedTableView>());
    if (!Tools::isNetworkAvailable()) return showNoNetworkToast();
    auto video = videoAt(path);
    if (!video) return;
    std::weak_ptr<VQUploadedTableView> weak = weakFromThis<VQUploadedTableView>();
    // Holds the video and not the path, since rows may move while the question is open. The list
    // is held weakly, so an unanswered question does not keep it alive.
    askToDelete([weak, video] {
        auto self = weak.lock();
        if (!self) return;
        self->showHUD(uploads::kDeleting);
        UploadManagerVideo::deleteWithVideo(
            video,
            [weak](const std::shared_ptr<Video>& deleted) {
                if (auto list = weak.lock()) list->onDeleted(deleted);
            },
            [weak](const std::shared_ptr<Video>&, const Error& error) {
                if (auto list = weak.lock()) list->onDeleteFailed(error);
            });
    });
}

void VQUploadedTableView::onDeleted(const std::shared_ptr<Video>& video) {
    // Comes first because it also gives touches back to the list.
    hideHUD();
    platform::NotificationCenter::defaultCenter().post(std::string(keys::kPublishedVideoDeletedNotification));
    setLoadingViewHidden(true);
    Tools::showToastInWindow(uploads::kDeletedToast, kToastSeconds);
    // The row is looked up again, by the video's id: the list may have been reloaded while
    // the post ran, and a reload brings new objects for the same videos.
    if (const auto path = PublishedSections::pathOf(sectionList_, video->flvid().value_or(""))) {
        const std::size_t s = path->section;
        // A reference, so that the erase changes the section's own videos; it must not be used
        // once the section is dropped below.
        auto& members = sectionList_[s]->videosOfSection();
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(path->row));
        // The stored count has to follow the vector after each removal.
        sectionList_[s]->setNumberOfObjects(static_cast<std::uint32_t>(members.size()));
        if (members.empty()) {
            // The emptied section leaves the table in the same update as its row.
            sections_.erase(sectionDateList_[s]);
            sectionDateList_.erase(sectionDateList_.begin() + static_cast<std::ptrdiff_t>(s));
            sectionList_.erase(sectionList_.begin() + static_cast<std::ptrdiff_t>(s));
            videoTableView()->deleteSections({s}, TableViewRowAnimation::Left);
        } else {
            // The data is already one row shorter here, as the table compares its row counts
            // before and after the update.
            videoTableView()->deleteRowsAtIndexPaths({*path}, TableViewRowAnimation::Left);
        }
    }
    // Leaves the sliding row 0.4 s before the reload; the video's absence is already in the lists,
    // so nothing is requested.
    RunLoop::main().after(
        kRedrawDelay,
        [weak = weakFromThis<VQUploadedTableView>()] {
            if (auto self = weak.lock()) self->refreshLocalData();
        },
        this);
}

void VQUploadedTableView::onDeleteFailed(const Error& error) {
    hideHUD();
    const char* text = error.code == kDeleteChosen ? uploads::kChosenVideo
                       : error.code == kDeleteRestricted || error.code == kDeleteRestrictedToo
                           ? uploads::kRestrictedVideo
                           : uploads::kDeleteFailed;
    Tools::showToastInWindow(text);
    weatherSetEdit();
    setLoadingViewHidden(true);
}

void VQUploadedTableView::refreshLocalData() {
    videoTableView()->reloadData();
    if (!sectionList_.empty()) {
        tellEditButtonEnabled(true);
    } else {
        // With the last video gone there is nothing left to edit, so the screen's button leaves
        // its editing state.
        if (auto screen = delegate()) screen->statusChangeToEdit(false);
        tellEditButtonEnabled(false);
    }
    // Rows have gone, so the footer has to be placed again for the shorter content.
    finishRefreshViews();
}

void VQUploadedTableView::weatherSetEdit() {
    if (!videoTableView()->isEditing()) videoTableView()->setEditing(false, true);
}

void VQUploadedTableView::showHUD(const std::string& text) {
    // Removes an overlay still showing, so that two never lie on top of each other.
    ProgressOverlay::hideAllFor(*this, false);
    // Works only while a shared pointer owns the list, so this cannot be called from its
    // constructor or destructor.
    auto self = sharedFromThis<View>();
    hud_ = ProgressOverlay::showAddedTo(self, true);
    hud_->setUserInteractionEnabled(false);
    // The whole list ignores touches from here until hideHUD, which both outcomes of a delete call
    // first.
    setUserInteractionEnabled(false);
    hud_->setMode(ProgressOverlay::Mode::Text);
    hud_->setLabelText(text);
    hud_->setMargin(kHudMargin);
    hud_->setYOffset(kHudOffset);
    hud_->setRemoveFromSuperViewOnHide(true);
}

void VQUploadedTableView::showHUD(const std::string& text, double duration) {
    showHUD(text);
    hud_->hide(true, duration);
}

void VQUploadedTableView::hideHUD() {
    hud_.reset();
    setUserInteractionEnabled(true);
    // Finds the overlay through the list's view and not through hud_, so it can still fade out
    // after the pointer is cleared.
    ProgressOverlay::hideAllFor(*this, true);
}

void VQUploadedTableView::setNetActivityhide() {
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
}

}  // namespace tavo
