/*
 * Fills the history from the device's own records when nobody is signed in, and from the site page
 * by page when somebody is; doInit makes that choice. Both go through the shared
 * LocalPlayRecordManager, which answers its delegate, so this page names itself delegate again
 * before each site request or deletion. The start, or the place and id of a deletion, travels in
 * userInfo and comes back with the answer, which is how a late answer is recognised. tag_
 * remembers that a video was opened and changes what the next appearance does. Edit availability
 * is sent to the observer whenever it is set.
 */
#include "app/discovery/cloud/PlayRecordViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/discovery/cloud/CloudKeys.h"
#include "app/discovery/cloud/TextHud.h"
#include "app/kit/AppContext.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/player/LocalPlayRecordManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/services/AccountTools.h"
#include "app/services/NetworkTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"

namespace tavo {

using namespace platform;

namespace {

// A video shorter than this is "watched to less than 15 seconds".
constexpr std::int64_t kHistoryShortestShownPosition = 14;
constexpr std::int64_t kHistorySecondsPerHour = 3600;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: 手机 is six
// bytes and counts as 2.
std::size_t historyCodePointCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

}  // namespace

PlayRecordViewController::~PlayRecordViewController() {
    syncWatches_.clear();
    if (isViewLoaded()) ProgressOverlay::hideAllFor(*view(), false);
    // The manager is shared: if another object has become its delegate since, that registration
    // must stay.
    if (auto manager = LocalPlayRecordManager::sharedManager(); manager->delegate().get() == this)
        manager->setDelegate({});
}

void PlayRecordViewController::viewDidLoad() {
    CloudPageBase::viewDidLoad();
    items_.clear();
    LocalPlayRecordManager::sharedManager()->setDelegate(weakFromThis<PlayRecordViewController>());
    doInit();
    std::weak_ptr<PlayRecordViewController> weak = weakFromThis<PlayRecordViewController>();
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {playback::kPlayRecordSyncSuccessNotification, playback::kPlayRecordSyncFailNotification}) {
        syncWatches_.push_back(center.addObserver(this, name, nullptr, [weak, name](const Notification&) {
            if (auto page = weak.lock()) page->syncFinished(name);
        }));
    }
}

void PlayRecordViewController::viewWillAppear(bool animated) {
    CloudPageBase::viewWillAppear(animated);
    // Back from a video opened here: the list stays in place while the first page is asked for
    // again, instead of being cleared.
    if (tag_ == 1 && AccountTools::isLogin()) {
        // Cleared before the network check, so the appearance after this one takes the ordinary
        // path even if nothing could be asked.
        tag_ = 0;
        if (!Tools::isNetworkAvailableAndShowToast()) return;
        // Editing is off while the list is about to be replaced; getPlayRecordsComplete decides it
        // again.
        setCanEdit(false);
        showHUD(cloud::kSyncing);
        refreshData();
        return;
    }
    // A sync still running would make a load now out of date; syncFinished does the loading when
    // it ends.
    if (AccountTools::isLogin() && LocalPlayRecordManager::sharedManager()->syncing()) {
        setCanEdit(false);
        showHUD(cloud::kSyncing);
        return;
    }
    clearView();
    doInit();
}

void PlayRecordViewController::syncFinished(const std::string& name) {
    hideHUD();
    // A failed sync adds only the toast; the history is loaded again either way.
    if (name != playback::kPlayRecordSyncSuccessNotification) Tools::showToast(cloud::kSyncFailed, view());
    clearView();
    doInit();
}

void PlayRecordViewController::clearView() {
    dismissOverlays();
    items_.clear();
    tableView()->reloadData();
}

// Starts from an empty page, then shows the device's records at once or asks the site behind the
// loading overlay.
void PlayRecordViewController::doInit() {
    resetPage();
    if (!AccountTools::isLogin()) {
        getLocalPlayRecords();
        return;
    }
    loadFirstPageBehindOverlay();
}

void PlayRecordViewController::getLocalPlayRecords() {
    items_.clear();
    // The store gives an empty list for a missing file as for an empty one: either way the
    // device holds no record, which the page says rather than stay blank.
    Array stored = LocalPlayRecordManager::sharedManager()->getLocalPlayRecords();
    // If no list of videos comes back, items_ stays empty and the page reports an empty history.
    if (auto videos = Video::videosWithDictionary(Value(std::move(stored)))) items_ = std::move(*videos);
    // The captions are written into the records before reloadData, as the cells are filled from
    // those records.
    handlePlayTimeForRecord();
    totalCount_ = static_cast<std::int32_t>(items_.size());
    tableView()->reloadData();
    if (items_.empty()) {
        showEmpty();
        return;
    }
    VQErrorView::dismissForView(*view());
    setCanEdit(true);
}

// Builds the caption from the device, the position in seconds and the length in milliseconds. A
// referer of three or more characters means the phone. With play_time 125 and duration 600000 the
// length is 600 seconds and the phone's caption reads 手机看至 02:05.
std::string PlayRecordViewController::captionOf(const Video& record) {
    const std::string device =
        historyCodePointCount(record.referer().value_or("")) > 2 ? cloud::kPhoneWord : cloud::kComputerWord;
    std::int64_t position = integerValueOfText(record.play_time().value_or(""));
    std::int64_t length = integerValueOfText(record.duration().value_or("")) / 1000;
    // Tested before the 15-second case, so a 10-second video seen through counts as finished. A
    // length under 1000 milliseconds becomes 0, and position 0 then counts as finished as well.
    if (position >= length) return cloud::kWatchedToEndPrefix + device + cloud::kWatchedToEndSuffix;
    // Position 14 still falls here; 15 is the first one shown as a time, 00:15.
    if (position <= kHistoryShortestShownPosition) return device + cloud::kWatchedUnder15Seconds;
    char time[32];
    // Exactly one hour stays in the short form as 60:00, while 3601 gives 01:00:01.
    if (position <= kHistorySecondsPerHour) {
        std::snprintf(time, sizeof time, "%02lld:%02lld", static_cast<long long>(position / 60),
                      static_cast<long long>(position % 60));
    } else {
        std::int64_t rest = position % kHistorySecondsPerHour;
        std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld",
                      static_cast<long long>(position / kHistorySecondsPerHour), static_cast<long long>(rest / 60),
                      static_cast<long long>(rest % 60));
    }
    return device + cloud::kWatchedTo + time;
}

void PlayRecordViewController::handlePlayTimeForRecord() {
    for (const auto& record : items_) {
        if (record) record->setUpdate_info(captionOf(*record));
    }
}

void PlayRecordViewController::requestFrom(std::int32_t start) {
    LocalPlayRecordManager::sharedManager()->setDelegate(weakFromThis<PlayRecordViewController>());
    // The start goes out twice: once as the request's own argument and once in userInfo, for
    // getPlayRecordsComplete to read back.
    LocalPlayRecordManager::sharedManager()->getPlayRecordsWithStart(start, cloud::kPageSize,
                                                                     Dictionary{{"start", start}});
}

void PlayRecordViewController::refreshData() {
    CloudPageBase::refreshData();
    if (!AccountTools::isLogin()) {
        // The device's records are read on the spot, so the refresh has nothing to wait for.
        finishRefreshData();
        getLocalPlayRecords();
        return;
    }
    requestFirstPage();
}

void PlayRecordViewController::loadMoreData() {
    CloudPageBase::loadMoreData();
    if (!AccountTools::isLogin()) {
        finishLoadMoreData();
        Tools::showToast(cloud::kNoMoreContent, view());
        // The device's list is loaded whole, so shouldLoadMore answers no from here on.
        isEnd_ = true;
        return;
    }
    requestNextPage();
}

void PlayRecordViewController::getPlayRecordsComplete(bool success, const Value& result, const Dictionary& userInfo) {
    std::int64_t start = userInfo.get("start").integerValue();
    // Has to precede the lines below: a superseded answer must not remove the overlay or the
    // progress text of the request still running.
    if (!acceptsStart(start)) return;
    dismissOverlays();
    hideHUD();
    tableView()->setScrollEnabled(true);
    // An answer with an error code (a user the site no longer knows) is a failure: shown
    // as an empty page it would tell the user their history is gone.
    if (!success || NetworkTools::isRefusedAnswer(result)) {
        failedAt(start);
        return;
    }
    // One without any code is an empty page.
    Videos page;
    if (NetworkTools::isSuccessAnswer(result)) {
        if (auto videos = Video::videosWithDictionary(result["data"])) page = std::move(*videos);
        for (const auto& record : page) {
            if (record) record->setUpdate_info(captionOf(*record));
        }
        // Set before landPage, which replaces it with the number held when the page turns out
        // empty.
        totalCount_ = static_cast<std::int32_t>(result["num"].integerValue());
    }
    landPage(start, std::move(page), cloud::kNoHistory);
    // Judged by what is held after landing: an empty later page leaves editing on, an empty first
    // page turns it off.
    setCanEdit(!items_.empty());
}

void PlayRecordViewController::selectedAtIndex(VideoCell& cell, std::uint32_t index) {
    auto record = videoOfTile(cell, index);
    if (!record) return;
    // Makes the next viewWillAppear refresh the list, so that the new position can show.
    tag_ = 1;
    std::int64_t position = integerValueOfText(record->play_time().value_or(""));
    // A video watched to its end starts again from the beginning.
    if (position >= integerValueOfText(record->duration().value_or("")) / 1000) record->setPlay_time("0");
    if (auto app = AppContext::shared()) app->playVideo(record, parentViewController());
}

void PlayRecordViewController::deletedAtIndex(VideoCell& cell, std::uint32_t index) {
    auto record = videoOfTile(cell, index);
    if (!record) return;
    auto alert = make<AlertView>("", cloud::kDeleteHistoryQuestion);
    // The confirming choice sits on the cancel position, as the site's other dialogs have it.
    alert->setCancelButtonTitle(shell::kConfirmTitle, [weak = weakFromThis<PlayRecordViewController>(), record] {
        if (auto page = weak.lock()) page->deleteRecord(record);
    });
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

void PlayRecordViewController::deleteRecord(const std::shared_ptr<Video>& record) {
    // Only a signed-in deletion needs the network.
    if (AccountTools::isLogin() && !Tools::isNetworkAvailableAndShowToast()) return;
    // Compares objects, not ids: if the list was reloaded while the dialog was open, the old
    // record is not found and nothing is deleted.
    auto found = std::find(items_.begin(), items_.end(), record);
    if (found == items_.end()) return;
    std::int64_t index = found - items_.begin();
    const std::string flvid = record->flvid().value_or("");
    showHUD(cloud::kDeletingHistory);
    LocalPlayRecordManager::sharedManager()->setDelegate(weakFromThis<PlayRecordViewController>());
    LocalPlayRecordManager::sharedManager()->deletePlayRecordsWith({flvid},
                                                                   Dictionary{{"index", index}, {"flvid", flvid}});
}

void PlayRecordViewController::deletePlayRecordsComplete(bool success, const Dictionary& userInfo) {
    hideHUD();
    if (!success) {
        Tools::showToast(cloud::kDeleteHistoryFailed, view());
        return;
    }
    // The place first, the id deciding: the list may have been reloaded meanwhile.
    const std::string flvid = userInfo.get("flvid").stringValue();
    std::int64_t index = userInfo.get("index").integerValue();
    auto matches = [&](const std::shared_ptr<Video>& record) {
        return record && record->flvid().value_or("") == flvid;
    };
    // The range test must come first, or a shortened list would be read past its end. If place 4
    // now holds another video, the id search finds the right one, or nothing, and then nothing is
    // erased.
    auto target = index >= 0 && index < static_cast<std::int64_t>(items_.size()) && matches(items_[index])
                      ? items_.begin() + index
                      : std::find_if(items_.begin(), items_.end(), matches);
    if (target != items_.end()) {
        items_.erase(target);
        --totalCount_;
    }
    tableView()->reloadData();
    // Also turns editing off through showEmpty, which takes the screen out of edit mode.
    if (items_.empty()) showEmpty();
    Tools::showToast(cloud::kDeletedHistory, view());
}

void PlayRecordViewController::showEmpty() {
    VQErrorView::showForView(*view(), cloud::kNoHistory, {});
    setCanEdit(false);
}

void PlayRecordViewController::setEditing(bool editing) {
    editing_ = editing;
    // Reaches the rows now on screen; rows that scroll in later get the same flag from
    // configureCell.
    for (const auto& cell : tableView()->visibleCells()) {
        if (auto row = std::dynamic_pointer_cast<VideoCell>(cell)) row->setEdit(editing);
    }
}

void PlayRecordViewController::configureCell(VideoCell& cell) { cell.setEdit(editing_); }

void PlayRecordViewController::setCanEdit(bool canEdit) {
    // Stored even without an observer, so that one registered later still learns it.
    canEdit_ = canEdit;
    if (canEditObserver_) canEditObserver_(canEdit_);
}

void PlayRecordViewController::observeCanEdit(std::function<void(bool)> observer) {
    canEditObserver_ = std::move(observer);
    // Reports the present state at once, so an observer need not wait for a change; a null
    // observer only ends the reports.
    if (canEditObserver_) canEditObserver_(canEdit_);
}

void PlayRecordViewController::showHUD(const std::string& text) { TextHud::show(view(), text); }

void PlayRecordViewController::hideHUD() { TextHud::hide(view()); }

}  // namespace tavo
