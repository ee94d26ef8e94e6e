/*
 * Runs uploads one after another: a record is given a waiting status, saved to the store and
 * handed to the uploader once network, sign-in and isUploading() allow it. The uploader reports
 * back through the delegate methods, and both a finish and a failure end in
 * uploadNextVideoFromQueue(), which keeps the queue moving. Busy has two sources, the stored
 * uploading record and the record the uploader holds; isUploading() compares them and repairs a
 * mismatch, so asking can change state. Call initializer() before the first resume, so that a
 * leftover record is already waiting when the queue looks for work.
 */
#include "app/transfer/upload/UploadManager.h"

#include <algorithm>

#include "app/services/AccountTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/CellularUploadQuestion.h"
#include "app/transfer/upload/UploadKeys.h"
#include "app/transfer/upload/UploadLoginScreen.h"
#include "app/transfer/upload/UploadRecordNotifications.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/net/Reachability.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"

namespace tavo {

using platform::Dictionary;

namespace {

constexpr const char* kLoginSuccess = "LoginSuccess";
constexpr const char* kLoginCancel = "LoginCancel";
// Compared with what Tools::reachabilityStatus() returns; a status outside these three is ignored
// by notifyNetworkChange().
constexpr int kNoNetwork = 0;
constexpr int kCellular = 1;
constexpr int kWifi = 2;
// The target of delayed topic counts (RunLoop::after), which a count asked now cancels.
constexpr char kTopicCountCalls = 0;

}  // namespace

std::shared_ptr<UploadManager> UploadManager::sharedUploadManager() {
    auto queue = platform::sharedInstance<UploadManager>();
    // An empty observer list marks the first call, since addNotificationObserver() fills it. The
    // wiring is done here and not in the constructor because the callbacks hold weak pointers,
    // which need a shared owner that already exists.
    if (queue->observers_.empty()) {
        queue->addNotificationObserver();
        if (queue->storage_)
            queue->storage_->setWhenDataChangeBlock(
                [weak = queue->weakFromThis<UploadManager>()](int type, const Record& video, platform::IndexPath path) {
                    // The weak pointer keeps the store's block from owning the queue, which itself
                    // owns the store.
                    if (auto self = weak.lock()) self->whenStorageDataChangeWithType(type, video, path);
                });
    }
    return queue;
}

void UploadManager::setLoginPresenter(std::function<void()> presenter) {
    UploadLoginScreen::setPresenter(std::move(presenter));
}

UploadManager::UploadManager() : storage_(UploadCoreDataStorage::sharedUploadStorage()) {}

UploadManager::~UploadManager() { removeNotificationObserver(); }

// MARK: - Launch

void UploadManager::initializer() {
    VideoUploader::initializer();
    // Taken before isUploading(), which asks the uploader whether it holds a record.
    if (!videoUploader_) videoUploader_ = VideoUploader::sharedVideoUploader();
    isUploading();  // a record left running by an earlier run waits again
}

void UploadManager::resumeAllUploadVideo() {
    // Without a network the records paused by it stay so: the network's return resumes
    // them, and nobody asked to see the no-network toast (the lists resume on appearing).
    if (!Tools::isNetworkAvailable()) return;
    if (storage_) storage_->resumeAllUploadVideo();
    // The sign-in test comes first so that a signed-out launch does not bring up the login toast
    // and the delayed login screen of isUploadPreconditionOK().
    if (isLogin()) uploadNextVideoFromQueue();
}

void UploadManager::stopAllForExit() {
    // Closing first puts whatever the close changes in a record into the write below. No status is
    // set here: a record still stored as uploading is put back to waiting by initializer() on the
    // next launch.
    closeCurrentUploading();
    if (storage_) storage_->saveContext();
}

// MARK: - Lists

std::vector<UploadManager::Record> UploadManager::getUnfinishedUploadVideoList() {
    return findAllUnfinishedUploadVideos();
}

UploadCoreDataStorage::Sections UploadManager::getUnfinishedUploadSectionList() {
    return findAllUnfinishedUploadSections();
}

std::size_t UploadManager::getUnfinishedUploadVideoNumber() { return getUnfinishedUploadVideoList().size(); }

std::vector<UploadManager::Record> UploadManager::findAllUnfinishedUploadVideos() {
    return storage_ ? storage_->findAllUnfinishedUploadVideos() : std::vector<Record>{};
}

UploadCoreDataStorage::Sections UploadManager::findAllUnfinishedUploadSections() {
    return storage_ ? storage_->findAllUnfinishedUploadSections() : UploadCoreDataStorage::Sections{};
}

// MARK: - Records

void UploadManager::saveThroughQueue(const Record& video) {
    if (!video) return;
    // The store is written before the list screen hears of it, so a screen that reads back finds
    // the new state.
    if (storage_) storage_->saveOrInsertVideo(video);
    auto target = delegate();
    if (target && target->respondsToUploadVideosHasChangeWithVideo()) target->uploadVideosHasChangeWithVideo(video);
}

void UploadManager::saveOrInsertVideo(const Record& video) { saveThroughQueue(video); }

void UploadManager::setWaitingFromNow(const Record& video) {
    video->setStatus(VQUploadVideo::kWaiting);
    // The fresh date puts the record ahead of those that have waited longer, because
    // uploadNextVideoFromQueue() takes the newest date first.
    video->setWaitingCreateDate(platform::Date::now());
    saveThroughQueue(video);
}

void UploadManager::addToUploadQueueWithVideo(const Record& video) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!video) return;
    platform::Analytics::sharedInstance()->event(kUploadVideoEvent);
    video->setStatus(VQUploadVideo::kWaiting);
    video->setSaved(true);
    // Saved before the start is tried: if the network, the sign-in or a running upload stops the
    // start, the record stays in the store as waiting and a later pass can pick it up.
    saveThroughQueue(video);
    Tools::showToastInWindow(upload::kQueuedToast);
    StorageTools::saveValueWithKey(kFromTopicTableView, platform::Value(kFromTopicTableView));
    if (video->topic_id()) UploadRecordNotifications::post(kCreateNotification, video->v_md5(), video->topic_id());
    startUploadingWithVideo(video);
}

void UploadManager::changeVideoStatus(const Record& video) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!video) return;
    // Evaluated once per tap whatever the status, with its toast and delayed login screen as side
    // effects. That is why the unqueued case below has a delayed prompt to cancel.
    const bool precondition = isUploadPreconditionOK();
    switch (video->status()) {
        case VQUploadVideo::kUploading:
            // Status and save come before the close. If the store still showed the record as
            // uploading once the uploader was empty, isUploading() would take it for a leftover,
            // set it waiting and undo the user's pause.
            video->setStatus(VQUploadVideo::kPausedByUser);
            saveThroughQueue(video);
            closeCurrentUploading();
            uploadNextVideoFromQueue();
            return;
        case VQUploadVideo::kUploaded: Tools::showToastInWindow(upload::kUploadedToast); return;
        case VQUploadVideo::kFailed:
        case VQUploadVideo::kPausedByUser:
        case VQUploadVideo::kPausedByNetwork:
            // A record that cannot start now joins the queue at its front instead. With the
            // precondition false, isUploading() is not called, so no repair happens on that path.
            if (!precondition || isUploading()) return setWaitingFromNow(video);
            return startAskingCellular(video);
        case VQUploadVideo::kWaiting:
            // When nothing can start, a tap on a waiting record works as a switch: it becomes
            // paused by the user, which uploadNextVideoFromQueue() filters out. The next such tap
            // makes it wait again.
            if (!precondition || isUploading()) {
                video->setStatus(VQUploadVideo::kPausedByUser);
                return saveThroughQueue(video);
            }
            return startAskingCellular(video);
        case VQUploadVideo::kUnqueued: {
            if (!isLogin()) {
                // One login screen per tap: the precondition's delayed one gives way.
                UploadLoginScreen::cancelLater();
                return showLoginView();
            }
            std::weak_ptr<UploadManager> weak = weakFromThis<UploadManager>();
            // May run long after the tap, when the cellular question is answered, so it checks
            // again whether the queue is busy. It holds the record strongly and the queue weakly.
            auto queueIt = [weak, video] {
                auto self = weak.lock();
                if (!self) return;
                // An idle queue takes the full route with toast, notification and start; a busy
                // one only stores the record as waiting.
                if (!self->isUploading()) return self->addToUploadQueueWithVideo(video);
                video->setStatus(VQUploadVideo::kWaiting);
                video->setSaved(true);
                self->saveThroughQueue(video);
            };
            if (CellularUploadQuestion::isDue()) return CellularUploadQuestion::ask(queueIt);
            return queueIt();
        }
        default: return;
    }
}

void UploadManager::deleteUploadVideo(const Record& video) { deleteVideo(video); }

void UploadManager::deleteVideo(const Record& video) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!video) return;
    const auto movie = video->recordedMovie();
    // Copies: a deleted record's row keeps nothing.
    const MaybeText vmd5 = video->v_md5();
    const MaybeText topic = video->topic_id();
    // The uploader must not go on saving a record that is gone, whatever step it is at.
    const bool running = uploadingVideo_ && uploadingVideo_->managedObject() == video->managedObject();
    // Either sign is enough: the status catches a record marked uploading that the uploader may
    // not hold, and the comparison catches one it holds under another status, such as saving.
    // Closing comes before the row is deleted.
    if (video->status() == VQUploadVideo::kUploading || running) closeCurrentUploading();
    if (storage_) storage_->deleteVideo(video);
    Tools::deleteFileAsyncWithPath(movie ? MaybeText(movie->path()) : std::nullopt);
    // Uses the copies taken above, since the row is gone by now; records without a topic send no
    // notification.
    if (topic) UploadRecordNotifications::post(kDeleteNotification, vmd5, topic);
    auto target = delegate();
    if (target && target->respondsToUploadVideosHasChange()) target->uploadVideosHasChange();
}

// MARK: - The queue

bool UploadManager::isUploadPreconditionOK() {
    // The network is tested before the sign-in, so a user lacking both sees one toast and no login
    // screen. This is not a plain query: call it only where a toast is acceptable.
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return false;
    }
    if (!isLogin()) {
        Tools::showToastInWindow(upload::kLoginFirstToast);
        UploadLoginScreen::showLater();
        return false;
    }
    return true;
}

void UploadManager::showLoginView() { UploadLoginScreen::show(); }

bool UploadManager::isVideoUploadingNow() const { return videoUploader_ && videoUploader_->uploadVideo() != nullptr; }

// Four cases: stored as uploading and held by the uploader is busy; held only by the uploader is
// closed and reported free; stored only is set waiting but still reported busy; neither is free.
bool UploadManager::isUploading() {
    const Record existing = existUploadingVideo();
    const bool running = isVideoUploadingNow();
    if (existing && running) return true;
    if (running) {
        // Reached, for example, after a failure has changed the record's status while the uploader
        // still holds it; closing here frees the uploader for the next record.
        closeCurrentUploading();
        return false;
    }
    if (!existing) return false;
    // Left over from an earlier run, or a close that stopped the work: it waits again, first.
    setWaitingFromNow(existing);
    // True although nothing runs: the caller starts nothing in this pass, and a later call finds
    // the record waiting with the newest date.
    return true;
}

void UploadManager::uploadNextVideoFromQueue() {
    TAVO_ASSERT_MAIN_THREAD();
    if (isUploading()) return;
    std::vector<Record> waiting = findAllUnfinishedUploadVideos();
    // Saving counts as ready beside waiting, so a record stopped in its last step is taken up
    // again. Paused and failed ones need a tap or a resume first.
    std::erase_if(waiting, [](const Record& video) {
        return video->status() != VQUploadVideo::kWaiting && video->status() != VQUploadVideo::kSaving;
    });
    // Newest first: waiting times 100, 300 and 200 give 300, 200, 100, and the record with 300
    // starts. The stable sort leaves equal times in the store's order.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Record& a, const Record& b) {
        return a->waitingCreateDate().timeIntervalSince1970 > b->waitingCreateDate().timeIntervalSince1970;
    });
    if (!waiting.empty()) startUploadingWithVideo(waiting.front());
}

void UploadManager::startUploadingWithVideo(const Record& video) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!video) return;
    // A record refused here is saved as waiting with a new date, so it is not lost and comes first
    // when uploading becomes possible.
    if (!isUploadPreconditionOK()) return setWaitingFromNow(video);
    // When busy, the record keeps the status its caller gave it; nothing is saved here.
    if (isUploading()) return;
    closeCurrentUploading();
    uploadingVideo_ = video;
    gotGoodURLAndUpload();
}

void UploadManager::startAskingCellular(const Record& video) {
    // A busy queue skips the question, since a yes could not start anything;
    // startUploadingWithVideo() then returns by itself.
    if (!CellularUploadQuestion::isDue() || isUploading()) return startUploadingWithVideo(video);
    std::weak_ptr<UploadManager> weak = weakFromThis<UploadManager>();
    CellularUploadQuestion::ask([weak, video] {
        // Goes through the full start again, because the network, the sign-in or the queue may
        // have changed while the question was open.
        if (auto self = weak.lock()) self->startUploadingWithVideo(video);
    });
}

void UploadManager::gotGoodURLAndUpload() {
    if (!uploadingVideo_) return;
    if (!videoUploader_) videoUploader_ = VideoUploader::sharedVideoUploader();
    // Set on each start, because closeCurrentUploading() clears the uploader's delegates.
    videoUploader_->setDelegate(std::weak_ptr<VideoUploaderDelegate>(sharedFromThis<UploadManager>()));
    // The limit of 30 counts UTF-16 units, not visible characters: 16 emoji of two units each make
    // 32 and are cut, while 30 plain letters pass unchanged.
    if (const MaybeText subject = uploadingVideo_->subject();
        subject && platform::utf16Length(*subject) > static_cast<std::size_t>(kMostSubjectCharacters))
        uploadingVideo_->setSubject(platform::utf16Prefix(*subject, kMostSubjectCharacters));
    // A record without an MD5 passes an empty string, so the key is present in either case.
    videoUploader_->uploadVideoWithVideo(uploadingVideo_,
                                         Dictionary{{kVmd5Key, uploadingVideo_->v_md5().value_or(std::string())}});
}

void UploadManager::closeCurrentUploading() {
    if (videoUploader_) {
        videoUploader_->close();
        videoUploader_->clearDelegatesAndCancel();
    }
    // This may drop the last hold on the record. A caller that was handed a reference to it must
    // keep its own copy before coming here, as the finish and failure reports do.
    uploadingVideo_.reset();
}

// MARK: - The uploader's reports

void UploadManager::saveInUploaderWithUploadVideo(const Record& video, bool refreshUI) {
    if (!video) return;
    // The store is written whatever refreshUI says; the flag only decides whether the list screen
    // is told, which lets the uploader save often without redrawing.
    if (storage_) storage_->saveOrInsertVideo(video);
    auto target = delegate();
    if (refreshUI && target && target->respondsToUploadVideosHasChangeWithVideo())
        target->uploadVideosHasChangeWithVideo(video);
}

// Deletes nothing; a finished record is removed by finishedUploadWithVideo() through
// deleteVideo().
void UploadManager::deleteInUploaderWithUploadVideo(const Record&) {}

void UploadManager::finishedUploadWithVideo(const Record& finished, const Dictionary&) {
    const Record video = finished;  // closing the uploader below drops its hold
    if (!video) return;
    // Posted before the deletion, while the record still has its MD5 and topic. For a record with
    // a topic, deleteVideo() then posts the delete notification as well.
    UploadRecordNotifications::post(kSuccessNotification, video->v_md5(), video->topic_id());
    deleteVideo(video);
    auto target = delegate();
    // Null because the record has just been deleted; the screen learns only that an upload ended.
    if (target && target->respondsToUploadFinishWithVideo()) target->uploadFinishWithVideo(nullptr);
    uploadNextVideoFromQueue();
}

void UploadManager::failUploadWithVideo(const Record& failed, const platform::Error& error, const Dictionary&) {
    const Record video = failed;  // the next-upload step closes the uploader
    auto target = delegate();
    // Told before the status below is settled, and given the queue's current record, which can be
    // null, rather than the one reported.
    if (target && target->respondsToUploadErrorWithVideo()) target->uploadErrorWithVideo(uploadingVideo_, error);
    if (!video) return;
    // Only a record still uploading or saving is changed here. One that already has a paused,
    // waiting or failed status keeps it.
    if (isUploadingWithVideo(*video)) {
        // A refused answer leaves nothing to wait for: the record is failed (the user can
        // try again) and the queue moves on instead of holding every other upload.
        video->setStatus(VQUploadVideo::kFailed);
        saveThroughQueue(video);
    }
    if (video->topic_id() && video->status() == VQUploadVideo::kFailed)
        UploadRecordNotifications::post(kErrorNotification, video->v_md5(), video->topic_id());
    // The record is no longer stored as uploading but the uploader may still hold it;
    // isUploading() then closes the uploader and answers free, so the next record can start.
    uploadNextVideoFromQueue();
}

// MARK: - Events

void UploadManager::addNotificationObserver() {
    // Clearing first keeps a second call from registering each handler twice.
    removeNotificationObserver();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<UploadManager> weak = weakFromThis<UploadManager>();
    // Wraps a member function as a notification handler that does nothing once the queue is gone.
    // The raw pointer is needed because shared_ptr has no ->* operator.
    auto on = [weak](void (UploadManager::*handler)()) {
        return [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        };
    };
    observers_.push_back(center.addObserver(this, platform::kReachabilityChangedNotification, nullptr,
                                            [weak](const platform::Notification&) {
                                                // The status is read when the notification arrives,
                                                // not taken from its contents.
                                                if (auto self = weak.lock())
                                                    self->notifyNetworkChange(Tools::reachabilityStatus());
                                            }));
    observers_.push_back(center.addObserver(this, kLoginSuccess, nullptr, on(&UploadManager::loginSuccess)));
    observers_.push_back(center.addObserver(this, kLoginCancel, nullptr, on(&UploadManager::loginCancel)));
    observers_.push_back(
        center.addObserver(this, std::string(keys::kLoginOutNotification), nullptr, on(&UploadManager::logout)));
    observers_.push_back(center.addObserver(this, platform::kApplicationDidEnterBackgroundNotification, nullptr,
                                            on(&UploadManager::notifyEnterBackground)));
    observers_.push_back(center.addObserver(this, platform::kApplicationDidBecomeActiveNotification, nullptr,
                                            on(&UploadManager::notifyBecomeActive)));
}

// Letting go of the subscriptions is the whole removal; an empty list also makes
// sharedUploadManager() wire the queue again.
void UploadManager::removeNotificationObserver() { observers_.clear(); }

void UploadManager::notifyNetworkChange(int status) {
    switch (status) {
        case kWifi: return resumeAllUploadVideo();
        case kNoNetwork:
        case kCellular: {
            // Cellular is treated like no network: a change to it pauses uploads too. False marks
            // the pause as not the user's own, and the return of Wi-Fi leads to
            // resumeAllUploadVideo().
            suspendLoginUsersUploadVideoWithActivePause(false);
            closeCurrentUploading();
            auto target = delegate();
            // The whole list is refreshed, since the pause may have touched several records at
            // once.
            if (target && target->respondsToUploadVideosHasChange()) target->uploadVideosHasChange();
            return;
        }
        default: return;
    }
}

void UploadManager::loginSuccess() {
    // The notification alone is not enough; without a signed-in account the records would have no
    // user to go to.
    if (!isLogin()) return;
    // Binding comes before the queue looks for work, so that records made while signed out can be
    // picked in the same pass.
    bindUploadVideoFromAnonymousToLoginUser();
    uploadNextVideoFromQueue();
}

void UploadManager::notifyEnterBackground() {}

void UploadManager::notifyBecomeActive() {}

void UploadManager::refreshData() {
    auto target = delegate();
    if (target && target->respondsToUploadVideosHasChange()) target->uploadVideosHasChange();
}

void UploadManager::whenStorageDataChangeWithType(int, const Record& video, platform::IndexPath) {
    // The change type and index path are dropped: the list screen is told only which record
    // changed.
    uploadVideoHasChangeWithVideo(video);
}

void UploadManager::uploadVideoHasChangeWithVideo(const Record& video) {
    auto target = delegate();
    if (video && target && target->respondsToUploadVideosHasChangeWithVideo())
        target->uploadVideosHasChangeWithVideo(video);
}

// The record's status is left alone here; if the store still has it as uploading, the next
// isUploading() sets it waiting.
void UploadManager::loginCancel() { closeCurrentUploading(); }

void UploadManager::logout() { closeCurrentUploading(); }

// MARK: - Pass-throughs

UploadManager::Record UploadManager::existUploadingVideo() {
    return storage_ ? storage_->existUploadingVideo() : nullptr;
}

void UploadManager::bindUploadVideoFromAnonymousToLoginUser() {
    if (!storage_) return;
    storage_->bindUploadVideoFromAnonymousToLoginUser();
    auto target = delegate();
    if (target && target->respondsToUploadVideosHasChange()) target->uploadVideosHasChange();
}

void UploadManager::suspendAllUploadVideoWithActivePause(bool activePause) {
    if (storage_) storage_->suspendAllUploadVideoWithActivePause(activePause);
}

void UploadManager::suspendLoginUsersUploadVideoWithActivePause(bool activePause) {
    if (storage_) storage_->suspendLoginUsersUploadVideoWithActivePause(activePause);
}

bool UploadManager::hasPassivePauseUploadVideo() { return storage_ && storage_->hasPassivePauseUploadVideo(); }

std::int64_t UploadManager::numberOfVideosWithTopicID(const std::string& topicId) {
    // A count asked for later (a topic screen waiting for a save) is stale now: it goes.
    platform::RunLoop::main().cancelDelayedCalls(&kTopicCountCalls);
    // -1 means there is no store, as distinct from a topic with 0 videos.
    return storage_ ? storage_->numberOfVideosWithTopicID(topicId) : -1;
}

// MARK: - Class operations

bool UploadManager::isLogin() { return AccountTools::isLogin(); }

std::string UploadManager::loginUserName() { return AccountTools::currentUserName().stringValue(); }

std::string UploadManager::userHex() { return StorageTools::valueForKey("user_hex").stringValue(); }

bool UploadManager::isUploadingWithVideo(const VQUploadVideo& video) {
    // Saving counts as in progress, so failUploadWithVideo() also marks a record failed when its
    // last step is refused.
    return video.status() == VQUploadVideo::kUploading || video.status() == VQUploadVideo::kSaving;
}

}  // namespace tavo
