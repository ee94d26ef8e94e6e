#include "app/transfer/DataManager.h"

#include <algorithm>

#include "app/kit/AppContext.h"
#include "app/services/Tools.h"
#include "app/services/WWANManager.h"
#include "app/transfer/DownloadFiles.h"
#include "app/transfer/DownloadRowWriter.h"
#include "app/transfer/TransferTexts.h"
#include "app/transfer/VbFetchedResultsController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalNotifications.h"

namespace tavo {

using platform::Value;

namespace {

constexpr const char* kDownloadsLogArea = DownloadRowWriter::kLogArea;
constexpr const char* kNoNetworkTextKey = "nonetwork";

bool isUnfinishedState(std::int64_t state) { return state >= 1 && state <= 7 && state != DownloadItem::kFinished; }

}  // namespace

std::shared_ptr<DataManager> DataManager::sharedInstance() { return platform::sharedInstance<DataManager>(); }

const std::shared_ptr<DownloadNetTools>& DataManager::downloadNetTools() {
    if (!downloadNetTools_) {
        downloadNetTools_ = DownloadNetTools::sharedInstance();
        downloadNetTools_->setDelegate(std::weak_ptr<DownloadNetToolsDelegate>(sharedFromThis<DataManager>()));
    }
    return downloadNetTools_;
}

const std::shared_ptr<DownloadedVideoCheck>& DataManager::videoCheck() {
    if (!videoCheck_) videoCheck_ = platform::make<DownloadedVideoCheck>();
    return videoCheck_;
}

const std::shared_ptr<platform::FetchedResultsController>& DataManager::fetchedResultsController() {
    const auto& controller = VbFetchedResultsController::sharedInstance()->fetchedResultsController();
    // The queue follows the rows until the offline list takes over while it is on screen.
    if (controller && !controller->delegate())
        controller->setDelegate(
            std::weak_ptr<platform::FetchedResultsControllerDelegate>(sharedFromThis<DataManager>()));
    return controller;
}

bool DataManager::openStoreIfNeeded() {
    TAVO_ASSERT_MAIN_THREAD();
    if (fetchedResultsController()) return true;
    if (!VbFetchedResultsController::sharedInstance()->reopen()) return false;
    (void)fetchedResultsController();  // the queue follows the rows again
    startDownloadAtLaunch();
    return true;
}

const std::vector<DataManager::Row>& DataManager::rows() {
    static const std::vector<Row> none;
    const auto& controller = fetchedResultsController();
    return controller ? controller->fetchedObjects() : none;
}

// MARK: - Adding

bool DataManager::checkItem(const DownloadItem& item) {
    TAVO_ASSERT_MAIN_THREAD();
    // An id that names no file ("../", a NUL, a path) could never download.
    if (!DownloadItem::fileNameForId(item.flvid())) {
        Tools::showToastInWindow(transfer::kAddFailedToast);
        return false;
    }
    if (isVideoAlreadyDownload(item.flvid())) {
        Tools::showToastInWindow(transfer::kAlreadyDownloadedToast);
        return false;
    }
    if (isexitDownloadItem(item)) {
        Tools::showToastInWindow(transfer::kAlreadyQueuedToast);
        return false;
    }
    return true;
}

void DataManager::insertDownloadItem(const std::shared_ptr<DownloadItem>& item, bool isWWAN) {
    if (!item || !checkItem(*item)) return;
    // Without an open store there is nowhere to keep the row: no success is claimed.
    if (!fetchedResultsController()) {
        Tools::showToastInWindow(transfer::kAddFailedToast);
        return;
    }
    insertData(*item, isWWAN);
    if (!isWWAN) startDownload();
    Tools::showToastInWindow(transfer::kAddedToast);
}

bool DataManager::isVideoAlreadyDownload(const std::string& flvid) {
    for (const Row& row : rows())
        if (row->text("flvid") == flvid) return row->text("status") == kDownloadFinishedStatus;
    return false;
}

bool DataManager::isexitDownloadItem(const DownloadItem& item) {
    const std::string flvid = item.flvid();
    return std::any_of(rows().begin(), rows().end(), [&](const Row& row) { return row->text("flvid") == flvid; });
}

bool DataManager::isHaveUnFinishItem() {
    return std::any_of(rows().begin(), rows().end(),
                       [](const Row& row) { return isUnfinishedState(row->integer("state")); });
}

DataManager::Row DataManager::checkIsHaveDownloading() {
    for (const Row& row : rows())
        if (row->integer("state") == DownloadItem::kDownloading) return row;
    return nullptr;
}

DataManager::Row DataManager::getLastDownloadWaiting() {
    std::vector<Row> byDate = rows();
    // Stable: rows of the same time keep the view's order.
    std::stable_sort(byDate.begin(), byDate.end(), [](const Row& a, const Row& b) {
        return a->date("date").timeIntervalSince1970 < b->date("date").timeIntervalSince1970;
    });
    for (const Row& row : byDate)
        if (row->integer("state") == DownloadItem::kWaiting) return row;
    return nullptr;
}

// MARK: - The store

void DataManager::insertData(const DownloadItem& item, bool isWWAN) {
    TAVO_ASSERT_MAIN_THREAD();
    // Straight into the main context: the row is in the view at once and no lock is waited for.
    if (auto context = VbFetchedResultsController::sharedInstance()->managedObjectContext())
        DownloadRowWriter::insertRow(*context, item, isWWAN ? DownloadItem::kPausedBySystem : item.state(), true);
    saveMergeContext(true);
}

void DataManager::insertDataForUpdate(const DownloadItem& item) {
    platform::logIfFailed(kDownloadsLogArea, "Unresolved error", insertMigrated({&item}));
}

platform::Result<void> DataManager::insertDataForUpdate(const std::vector<std::shared_ptr<DownloadItem>>& items) {
    std::vector<const DownloadItem*> records;
    for (const auto& item : items)
        if (item) records.push_back(item.get());
    return insertMigrated(records);
}

platform::Result<void> DataManager::insertMigrated(const std::vector<const DownloadItem*>& items) {
    TAVO_ASSERT_MAIN_THREAD();
    auto context = VbFetchedResultsController::sharedInstance()->managedObjectContext();
    if (!context || !fetchedResultsController())
        return platform::Error{kDownloadsLogArea, 1, "the download database is not open"};
    return DownloadRowWriter::insertAll(*context, items,
                                        [this](const DownloadItem& item) { return isexitDownloadItem(item); });
}

void DataManager::updateDownloadItemWithNSManagedObject(const Row& row, const Value& value, const std::string& key) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!row || row->isDeleted()) return;
    // Only a row of the view is changed (a deleted one is gone from it).
    const auto& controller = fetchedResultsController();
    if (!controller || !controller->indexPathForObject(*row)) return;
    if (key == "state") {
        // No operation moves a row out of state 2.
        if (row->integer("state") != DownloadItem::kFinished)
            DownloadRowWriter::writeState(*row, static_cast<std::int32_t>(value.integerValue()));
        saveContext();
        startDownload();
        return;
    }
    row->setValue(key, value);
    saveContext();
}

void DataManager::changeStates(const std::vector<StateChange>& changes) {
    bool changed = false;
    for (const StateChange& change : changes) {
        // A copy: writing a state re-sorts nothing until the save, but the list is not ours.
        const std::vector<Row> all = rows();
        for (const Row& row : all) {
            if (row->integer("state") != change.from) continue;
            DownloadRowWriter::writeState(*row, change.to);
            changed = true;
        }
    }
    if (!changed) return;
    saveContext();
    startDownload();
}

void DataManager::deleteVideoDirWithManagedObject(const Row& row) {
    if (!row) return;
    DownloadFiles::removeVideoFiles(row->text("flvid"));
}

void DataManager::deleteVideoDir(platform::IndexPath indexPath) {
    const auto& controller = fetchedResultsController();
    if (controller) deleteVideoDirWithManagedObject(controller->objectAtIndexPath(indexPath));
}

void DataManager::deleteDownloadItem(platform::IndexPath indexPath) {
    TAVO_ASSERT_MAIN_THREAD();
    const auto& controller = fetchedResultsController();
    Row row = controller ? controller->objectAtIndexPath(indexPath) : nullptr;
    if (!row) return;
    deleteAllDownloadItemWithArray({row});
}

void DataManager::deleteAllDownloadItemWithArray(const std::vector<Row>& rows) {
    TAVO_ASSERT_MAIN_THREAD();
    if (rows.empty()) return;
    auto context = VbFetchedResultsController::sharedInstance()->managedObjectContext();
    if (!context) return;
    for (const Row& row : rows) {
        if (!row) continue;
        // The running transfer would write the file again.
        if (row == currentManagedObject_) downloadNetTools()->cancelRequest();
        deleteVideoDirWithManagedObject(row);
        context->deleteObject(row);
    }
    saveContext();
    startDownload();
}

void DataManager::saveContext() {
    auto context = VbFetchedResultsController::sharedInstance()->managedObjectContext();
    if (!context || !context->hasChanges()) return;
    auto saved = context->save();
    if (saved) return;
    // The changes stay pending in the context, and the list shows them all the same.
    const auto& failed = saved.error();
    platform::logError(kDownloadsLogArea,
                       "Unresolved error " + failed.domain + " " + std::to_string(failed.code) + ", " + failed.message);
    if (const auto& controller = fetchedResultsController()) controller->processPendingChanges();
    retrySaveLater();
}

void DataManager::retrySaveLater() {
    if (saveRetry_ && saveRetry_->isValid()) return;
    std::weak_ptr<DataManager> weak = weakFromThis<DataManager>();
    saveRetry_ = platform::RunLoop::main().after(kSaveRetryDelay, [weak] {
        if (auto self = weak.lock()) {
            self->saveRetry_.reset();
            self->saveContext();
        }
    });
}

void DataManager::saveMergeContext(bool save) {
    if (save) saveContext();
}

// MARK: - Scheduling

void DataManager::startDownload() {
    TAVO_ASSERT_MAIN_THREAD();
    auto transfer = downloadNetTools();
    transfer->cancelRequest();
    currentManagedObject_ = checkIsHaveDownloading();
    // Its file is whole and under check: nothing may write it until the answer comes.
    if (videoCheck()->isChecking(currentManagedObject_)) return;
    // Whole before a kill or an exit let its check answer: it is checked again.
    if (currentManagedObject_ && DownloadFiles::hasFinishedFile(*currentManagedObject_)) {
        checkFinishedFile(currentManagedObject_);
        return;
    }
    if (currentManagedObject_) {
        if (Tools::spaceForDownload(currentManagedObject_->real("size"))) {
            transfer->setIshave(true);
            transfer->startDonwloadRequest(currentManagedObject_);
            return;
        }
        stopForLackOfSpace();
        return;
    }
    if (Row waiting = getLastDownloadWaiting()) {
        updateDownloadItemWithNSManagedObject(waiting, DownloadItem::kDownloading, "state");
        return;
    }
    transfer->setIshave(false);
    transfer->cancelRequest();
}

void DataManager::stopForLackOfSpace() {
    Tools::showToastInWindow(transfer::kNoSpaceToast);
    pauseAllDownload();
    if (auto target = delegate()) target->tipDownloadType(DataManagerDelegate::kTipNoSpace);
}

void DataManager::startDownloadAtLaunch() {
    DownloadFiles::removeLeftovers();
    if (Tools::reachabilityStatus() == static_cast<int>(platform::NetworkStatus::Cellular) &&
        WWANManager::sharedInstance()->isDownloadShouldShowDialog()) {
        changeStates({{DownloadItem::kDownloading, DownloadItem::kPausedBySystem},
                      {DownloadItem::kWaiting, DownloadItem::kPausedBySystem}});
        return;
    }
    startDownload();
}

void DataManager::resumeAllDownloadPassivePause() {
    if (!Tools::isWifiNetWork()) return;
    changeStates({{DownloadItem::kPausedBySystem, DownloadItem::kWaiting}});
}

void DataManager::pauseAllEidtDownload() {
    changeStates({{DownloadItem::kDownloading, DownloadItem::kDownloadingHeldForEdit},
                  {DownloadItem::kWaiting, DownloadItem::kWaitingHeldForEdit}});
}

void DataManager::resumeAllDownloadEditPause() {
    // The held downloading row waits again first, so that the scheduler starts it again first.
    changeStates({{DownloadItem::kDownloadingHeldForEdit, DownloadItem::kWaiting}});
    changeStates({{DownloadItem::kWaitingHeldForEdit, DownloadItem::kWaiting}});
}

void DataManager::pauseAllDownload() {
    changeStates({{DownloadItem::kDownloading, DownloadItem::kPausedBySystem},
                  {DownloadItem::kWaiting, DownloadItem::kPausedBySystem}});
}

void DataManager::stopAllForExit() {
    if (downloadNetTools_) {
        downloadNetTools_->setIshave(false);
        downloadNetTools_->cancelRequest();
    }
    saveContext();
}

// MARK: - The transfer's reports

void DataManager::downloadProgress(float fraction) {
    if (!currentManagedObject_) return;
    // Once per whole percent reached. The transfer reports at most ten times a second, so on
    // a slow link a report seldom lands exactly on a percent: waiting for one would leave the
    // row showing one figure for most of the file.
    const auto percent = [](double value) { return static_cast<int>(value * 100); };
    if (percent(fraction) == percent(currentManagedObject_->real("progress"))) return;
    updateDownloadItemWithNSManagedObject(currentManagedObject_, Value(static_cast<double>(fraction)), "progress");
}

void DataManager::downloadFileSize(double bytes, const std::string& duration, const std::string& definition) {
    if (!currentManagedObject_) return;
    Row row = currentManagedObject_;
    updateDownloadItemWithNSManagedObject(row, Value(bytes), "size");
    updateDownloadItemWithNSManagedObject(row, Value(duration), "duration");
    updateDownloadItemWithNSManagedObject(row, Value(definition), "definition");
}

void DataManager::downloadFinish() {
    if (!currentManagedObject_) return;
    Row row = currentManagedObject_;
    if (auto target = delegate()) target->updateAvailableDiskSpace(Tools::availableDiskSpace());
    auto file = DownloadItem::finishedPathForId(row->text("flvid"));
    const std::int64_t held = file ? Tools::fileSizeAtPath(*file) : 0;
    // The transfer ended well, so the file is what the server has. An empty one is no video.
    if (held <= 0) {
        DownloadFiles::removeFile(file);
        Tools::showToastInWindow(transfer::kDownloadFailedToast);
        pauseAfterFailure();
        return;
    }
    const auto announced = static_cast<std::int64_t>(row->real("size"));
    if (announced > 0 && held != announced)
        platform::logError(kDownloadsLogArea, "video " + row->text("flvid") + " has " + std::to_string(held) +
                                                  " bytes; its play information announced " +
                                                  std::to_string(announced));
    checkFinishedFile(row);
}

void DataManager::checkFinishedFile(const Row& row) {
    std::weak_ptr<DataManager> weak = weakFromThis<DataManager>();
    videoCheck()->start(row, [weak](const Row& checked, const platform::Result<void>& video) {
        if (auto self = weak.lock()) self->finishedFileChecked(checked, video);
    });
}

void DataManager::finishedFileChecked(const Row& row, const platform::Result<void>& video) {
    // A row paused, held or deleted meanwhile is checked again when it next downloads.
    if (row != currentManagedObject_ || row->isDeleted() || row->integer("state") != DownloadItem::kDownloading) return;
    if (!video) {
        // As for an answer that is not the file: the try failed, and nothing of it stays for
        // a later try to continue.
        platform::logError(kDownloadsLogArea, "video " + row->text("flvid") +
                                                  ": the downloaded file is no video: " + video.error().message);
        DownloadFiles::removeVideoFiles(row->text("flvid"));
        Tools::showToastInWindow(transfer::kDownloadFailedToast);
        pauseAfterFailure();
        if (auto target = delegate()) target->updateAvailableDiskSpace(Tools::availableDiskSpace());
        return;
    }
    updateDownloadItemWithNSManagedObject(row, DownloadItem::kFinished, "state");
    auto application = AppContext::shared();
    if (application && application->isEnterBack() && !isHaveUnFinishItem()) presentAllFinishedNotification();
}

void DataManager::downloadFailed() {
    if (!currentManagedObject_) return;
    Row row = currentManagedObject_;
    if (Tools::spaceForDownload(row->real("size"))) {
        pauseAfterFailure();
    } else {
        // Stopped for want of room (the transfer leaves what the scheduler asks for): the
        // user hears why, as when the scheduler finds no room, and nothing else starts.
        row->setValue("progress", DownloadFiles::heldFraction(*row));
        stopForLackOfSpace();
    }
    // A disk that filled is the likeliest failure the list can show: its free space is read
    // again, once the rows' own writes are done.
    if (auto target = delegate()) target->updateAvailableDiskSpace(Tools::availableDiskSpace());
}

void DataManager::downloadRefused() {
    if (!currentManagedObject_) return;
    Tools::showToastInWindow(transfer::kDownloadFailedToast);
    pauseAfterFailure();
}

void DataManager::pauseAfterFailure() {
    Row row = currentManagedObject_;
    // The last progress report may count bytes that were never kept (a refused answer).
    row->setValue("progress", DownloadFiles::heldFraction(*row));
    updateDownloadItemWithNSManagedObject(row, DownloadItem::kPausedBySystem, "state");
}

void DataManager::presentAllFinishedNotification() {
    platform::LocalNotification notification;
    notification.alertBody = transfer::kAllFinishedAlert;
    notification.soundName = platform::kLocalNotificationDefaultSound;
    notification.badgeNumber = 1;
    notification.userInfo = platform::Dictionary{{"key", "name"}};
    notification.fireDate = platform::Date::now();
    platform::LocalNotifications::sharedInstance()->presentNow(notification);
}

void DataManager::networkChange(unsigned status) {
    auto target = delegate();
    switch (static_cast<platform::NetworkStatus>(status)) {
        case platform::NetworkStatus::WiFi:
            resumeAllDownloadPassivePause();
            if (target) target->tipDownloadType(DataManagerDelegate::kTipOtherNetworkChange);
            return;
        case platform::NetworkStatus::Cellular:
            pauseAllDownload();
            if (target) target->tipDownloadType(DataManagerDelegate::kTipCellular);
            return;
        case platform::NetworkStatus::None:
            Tools::showToastInWindow(platform::Bundle::main()->localizedString(kNoNetworkTextKey));
            if (target) target->tipDownloadType(DataManagerDelegate::kTipNoNetwork);
            return;
        default:
            if (target) target->tipDownloadType(DataManagerDelegate::kTipOtherNetworkChange);
            return;
    }
}

}  // namespace tavo
