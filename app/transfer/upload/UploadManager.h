#pragma once
// The process-wide upload queue over the upload store: one record at a time goes through
// the single uploader, the waiting record with the newest waiting time first. It answers
// the user's taps on a record, sign-in events and network changes, tells the list screen
// shown (its delegate) of every save, and the rest of the system through notifications.
//
// Rules that keep the queue's promise:
// - Busy means the uploader holds a record. A failure that leaves the record uploading or
//   saving (0 or 7, a refused answer) marks it failed (2) and frees the queue for the next
//   one, instead of holding every other upload behind it.
// - The cellular question (CellularUploadQuestion) is asked when the user taps a
//   record to start it on the cellular network and has not said yes today; the queue's own
//   starts (launch, Wi-Fi found, sign-in, a new record, the end of another upload) follow
//   the network rules alone: a change to cellular or none pauses the records by the network.
// - Records made while signed out go to the user who signs in ("LoginSuccess").
// - A kill at any moment loses nothing: the record's step, remote name and sizes are saved
//   before the work that needs them, and the launch sets a record left running waiting
//   again, so it resumes from what the server holds.
// Main thread; the queue is never destroyed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/VQUploadVideo.h"
#include "app/records/VideoSectionInfo.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/transfer/upload/UploadManagerDelegate.h"
#include "app/transfer/upload/VideoUploader.h"
#include "app/transfer/upload/VideoUploaderDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class UploadManager : public platform::Object, public VideoUploaderDelegate, public UploadStorageDelegate {
    TAVO_OBJECT(UploadManager, platform::Object)
public:
    using Record = std::shared_ptr<VQUploadVideo>;

    // Texts the user sees: UploadKeys.h. Notifications and their user-info keys.
    static constexpr const char* kCreateNotification = "VideoUploadCreateNotification";
    static constexpr const char* kSuccessNotification = "VideoUploadSuccessNotification";
    static constexpr const char* kErrorNotification = "VideoUploadErrorNotification";
    static constexpr const char* kDeleteNotification = "VideoUploadDeleteNotification";
    static constexpr const char* kVmd5Key = "vmd5";
    static constexpr const char* kTopicIdKey = "topic_id";
    static constexpr const char* kFromTopicTableView = "FromTopicTableView";
    static constexpr const char* kUploadVideoEvent = "uploadVideo";
    static constexpr int kMostSubjectCharacters = 30;

    static std::shared_ptr<UploadManager> sharedUploadManager();
    // How the login screen opens (UploadLoginScreen); the shell sets it.
    static void setLoginPresenter(std::function<void()> presenter);

    UploadManager();
    ~UploadManager() override;

    // --- launch
    // Takes the uploader and repairs a record left uploading by an earlier run.
    void initializer();
    // Records paused by the network wait again, then the next one starts (signed in);
    // nothing without a network.
    void resumeAllUploadVideo();
    // Stops the running transfer and writes the store before the process leaves.
    void stopAllForExit();

    // --- the list screen
    std::shared_ptr<UploadManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UploadManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::vector<Record> getUnfinishedUploadVideoList();
    UploadCoreDataStorage::Sections getUnfinishedUploadSectionList();
    std::size_t getUnfinishedUploadVideoNumber();

    // --- records
    void addToUploadQueueWithVideo(const Record& video);
    void saveOrInsertVideo(const Record& video);
    // The user tapped the record.
    void changeVideoStatus(const Record& video);
    void deleteUploadVideo(const Record& video);
    void deleteVideo(const Record& video);

    // --- the queue
    void uploadNextVideoFromQueue();
    void startUploadingWithVideo(const Record& video);
    void closeCurrentUploading();
    bool isUploading();
    bool isVideoUploadingNow() const;
    bool isUploadPreconditionOK();
    void showLoginView();
    const Record& uploadingVideo() const { return uploadingVideo_; }
    const std::shared_ptr<VideoUploader>& videoUploader() const { return videoUploader_; }
    const std::shared_ptr<UploadCoreDataStorage>& storage() const { return storage_; }

    // --- events
    void loginSuccess();
    void loginCancel();
    void logout();
    void notifyNetworkChange(int status);
    // The application went to the background or became active: uploads simply go on.
    void notifyEnterBackground();
    void notifyBecomeActive();
    // The list shown asks for the records again.
    void refreshData();
    // A record changed in the store: the list shown hears of it.
    void whenStorageDataChangeWithType(int type, const Record& video, platform::IndexPath indexPath) override;
    void uploadVideoHasChangeWithVideo(const Record& video);

    // --- pass-throughs to the store
    std::vector<Record> findAllUnfinishedUploadVideos();
    UploadCoreDataStorage::Sections findAllUnfinishedUploadSections();
    Record existUploadingVideo();
    void bindUploadVideoFromAnonymousToLoginUser();
    void suspendAllUploadVideoWithActivePause(bool activePause);
    void suspendLoginUsersUploadVideoWithActivePause(bool activePause);
    // Kept for callers to come; nothing in the app calls it yet.
    bool hasPassivePauseUploadVideo();
    std::int64_t numberOfVideosWithTopicID(const std::string& topicId);

    // --- the uploader's reports
    void saveInUploaderWithUploadVideo(const Record& video, bool refreshUI) override;
    void deleteInUploaderWithUploadVideo(const Record& video) override;
    void finishedUploadWithVideo(const Record& video, const platform::Dictionary& userInfo) override;
    void failUploadWithVideo(const Record& video, const platform::Error& error,
                             const platform::Dictionary& userInfo) override;

    static bool isLogin();
    // Kept for callers to come; nothing in the app calls it yet.
    static std::string loginUserName();
    static std::string userHex();
    static bool isUploadingWithVideo(const VQUploadVideo& video);

private:
    void addNotificationObserver();
    void removeNotificationObserver();
    void gotGoodURLAndUpload();
    // Save through the queue: the store, then the list screen.
    void saveThroughQueue(const Record& video);
    void setWaitingFromNow(const Record& video);
    // Start a record the user chose: on the cellular network, ask first (CellularUploadQuestion).
    void startAskingCellular(const Record& video);

    std::weak_ptr<UploadManagerDelegate> delegate_;
    std::shared_ptr<UploadCoreDataStorage> storage_;
    std::shared_ptr<VideoUploader> videoUploader_;
    Record uploadingVideo_;
    std::vector<platform::Subscription> observers_;
};

}  // namespace tavo
