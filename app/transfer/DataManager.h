#pragma once
// The process-wide offline download queue over the download database's rows.
//
// It takes new items from the player pages, keeps at most one row downloading (state 1)
// and starts the longest-waiting row (state 4) when none is, pauses and resumes rows on
// network changes, on lack of space and while the offline list is edited, judges whether a
// finished transfer is whole, and tells the user when the last download finished while the
// application was in the background. The transfer is DownloadNetTools, whose delegate the
// queue is.
//
// Every state change goes through updateDownloadItemWithNSManagedObject with key "state",
// which saves and runs the scheduler. A change of many rows at once (a pause, a resume) is
// saved once and runs the scheduler once, so no row starts in between: a pause on the
// cellular network never lets a waiting row begin on it.
//
// A row is finished when its transfer ended well and its file is a video: the transfer
// checked the body against the length the server gave and kept out answers far from the
// announced size (the site's sizes are approximate, so a difference within that window is
// only logged), then the media layer must decode the file's first picture (on a worker;
// the row stays downloading until the answer). A file that is no video fails the try as an
// answer that is not the file does, and goes. A file in the finished folder of exactly the
// announced size with no partial file beside it is a download whose check a kill or an
// exit cut short: it is checked again, not fetched again. A failed transfer pauses the row
// (state 5) with what it really holds as its progress; one whose server sent something
// else than the file also says so.
//
// A failed save is logged and tried again a second later; the change stays in the
// context, and the fetched-results view still shows it, so the list never lags behind
// what the queue did. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/records/DownloadItem.h"
#include "app/transfer/DataManagerDelegate.h"
#include "app/transfer/DownloadedVideoCheck.h"
#include "app/transfer/DownloadNetTools.h"
#include "app/transfer/DownloadNetToolsDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/store/FetchedResultsController.h"
#include "platform/store/StoreObject.h"

namespace tavo {

class DataManager : public platform::Object,
                    public DownloadNetToolsDelegate,
                    public platform::FetchedResultsControllerDelegate {
    TAVO_OBJECT(DataManager, platform::Object)
public:
    using Row = std::shared_ptr<platform::StoreObject>;

    // Seconds before a failed save is tried again.
    static constexpr double kSaveRetryDelay = 1.0;

    static std::shared_ptr<DataManager> sharedInstance();

    // --- used by the player pages
    // Adds a video; `isWWAN` is the user's choice, on the cellular network, to wait for Wi-Fi.
    void insertDownloadItem(const std::shared_ptr<DownloadItem>& item, bool isWWAN);
    // Whether the video may be added; otherwise the reason is shown as a toast.
    bool checkItem(const DownloadItem& item);
    bool isVideoAlreadyDownload(const std::string& flvid);

    // --- scheduling
    void startDownload();
    // The launch's run: temporaries a killed process left beside the partial files go; on
    // the cellular network, unless the user said yes to downloads on it today, the
    // downloading and waiting rows are paused instead of started.
    void startDownloadAtLaunch();
    // On Wi-Fi only: every row paused by the system waits again.
    void resumeAllDownloadPassivePause();
    void pauseAllEidtDownload();        // 1 → 7, 4 → 6
    void resumeAllDownloadEditPause();  // 7 → 4 first, then 6 → 4
    void pauseAllDownload();            // 1 and 4 → 5
    // Stops the transfer and writes the store before the process leaves.
    void stopAllForExit();

    // --- the rows
    // Null while the download database cannot be opened.
    const std::shared_ptr<platform::FetchedResultsController>& fetchedResultsController();
    // When the download database could not be opened (a full disk at launch), tries again;
    // once it opens the queue starts as at launch. Whether the rows can be read now.
    bool openStoreIfNeeded();
    bool isexitDownloadItem(const DownloadItem& item);
    bool isHaveUnFinishItem();
    Row checkIsHaveDownloading();
    Row getLastDownloadWaiting();
    const Row& currentManagedObject() const { return currentManagedObject_; }

    // --- the store
    void insertData(const DownloadItem& item, bool isWWAN);
    // A migrated record, when no row has its id; no message, no scheduler run.
    void insertDataForUpdate(const DownloadItem& item);
    // Migrated records, each when no row (nor an earlier record of the list) has its id, in
    // one save: either every new row is stored or none stays and the error is the answer,
    // so that the store they came from can be kept for another try.
    [[nodiscard]] platform::Result<void> insertDataForUpdate(const std::vector<std::shared_ptr<DownloadItem>>& items);
    void updateDownloadItemWithNSManagedObject(const Row& row, const platform::Value& value, const std::string& key);
    // Kept for callers to come; nothing in the app calls it yet.
    void deleteDownloadItem(platform::IndexPath indexPath);
    void deleteAllDownloadItemWithArray(const std::vector<Row>& rows);
    // Kept for callers to come; nothing in the app calls it yet.
    void deleteVideoDir(platform::IndexPath indexPath);
    void deleteVideoDirWithManagedObject(const Row& row);
    void saveContext();
    void saveMergeContext(bool save);

    std::shared_ptr<DataManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DataManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<DownloadNetTools>& downloadNetTools();

    // --- the transfer's reports
    void downloadProgress(float fraction) override;
    void downloadFinish() override;
    void downloadFailed() override;
    void downloadRefused() override;
    void downloadFileSize(double bytes, const std::string& duration, const std::string& definition) override;
    void networkChange(unsigned status) override;

private:
    struct StateChange {
        std::int32_t from;
        std::int32_t to;
    };
    // Applies the changes in order to every row in `from`, saves once and runs the scheduler
    // once when anything changed.
    void changeStates(const std::vector<StateChange>& changes);
    const std::vector<Row>& rows();
    platform::Result<void> insertMigrated(const std::vector<const DownloadItem*>& items);
    void presentAllFinishedNotification();
    const std::shared_ptr<DownloadedVideoCheck>& videoCheck();
    // The current row's file is whole: it finishes once the check finds it a video.
    void checkFinishedFile(const Row& row);
    void finishedFileChecked(const Row& row, const platform::Result<void>& video);
    // Pauses the current row with what its partial file really holds as its progress.
    void pauseAfterFailure();
    // No room on the disk: the toast, every downloading and waiting row paused, the tip.
    void stopForLackOfSpace();
    void retrySaveLater();

    std::shared_ptr<DownloadNetTools> downloadNetTools_;
    Row currentManagedObject_;
    std::weak_ptr<DataManagerDelegate> delegate_;
    std::shared_ptr<platform::Timer> saveRetry_;        // the pending retry of a failed save
    std::shared_ptr<DownloadedVideoCheck> videoCheck_;  // owned; whether a whole file is a video
};

}  // namespace tavo
