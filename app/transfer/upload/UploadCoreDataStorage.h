#pragma once
// The upload store: every recording the user means to publish, one `VQUploadVideo` record
// each, in "TavoVideoUploader.sqlite" in the documents folder. Process-wide, main thread
// only, never closed.
//
// Invariants:
// - Every query fetches the whole table again (newest `create_date` first) and filters it
//   in memory; nothing is cached between calls. A record whose `upload_step` is 5 (done,
//   left behind when the process ended before its deletion) is invisible to all of them.
// - Owner: signed in, a query sees the records whose `username` is the signed-in user id;
//   signed out, the records made while signed out (`anonymous` YES). The sweeps change
//   nothing while signed out.
// - Every queued record (`saved` YES) that carries a topic id and an owner is mirrored into
//   the topic-video store each time the store writes it; unqueued records never are.
// - A sweep or a binding changes many records and saves once at the end.
// - One row, one record object: a row read twice gives the same `VQUploadVideo` while
//   anyone holds it, so the queue and the lists see one another's changes.
// - A store that cannot be opened is reported once and set aside (a damaged file is moved
//   to "<name>.corrupt-<time>" and a fresh store starts); queries then give nothing and
//   writes are kept in memory only. A failed save is logged and its changes stay pending,
//   so the next save writes them.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/records/VQUploadVideo.h"
#include "app/records/VideoSectionInfo.h"
#include "app/services/SortedStore.h"
#include "platform/foundation/IndexPath.h"
#include "platform/foundation/Object.h"
#include "platform/store/FetchedResultsController.h"

namespace tavo {

// Who hears of a change to one record of the store: the kind of change (the fetched-results
// controller's: 1 insert, 2 delete, 3 move, 4 update), the record and its place. The queue
// is one; the store hands changes on through its change block.
class UploadStorageDelegate {
public:
    virtual ~UploadStorageDelegate() = default;
    virtual void whenStorageDataChangeWithType(int type, const std::shared_ptr<VQUploadVideo>& video,
                                               platform::IndexPath indexPath) = 0;
};

class UploadCoreDataStorage : public platform::Object {
    TAVO_OBJECT(UploadCoreDataStorage, platform::Object)
public:
    using Record = std::shared_ptr<VQUploadVideo>;
    using Sections = std::vector<std::shared_ptr<VideoSectionInfo>>;
    // Kept for the queue, which hands its change handler here; the store never calls it
    // (every write goes through the queue, which tells the list itself).
    using ChangeBlock = std::function<void(int type, const Record& video, platform::IndexPath indexPath)>;

    static std::shared_ptr<UploadCoreDataStorage> sharedUploadStorage();
    UploadCoreDataStorage();

    void setWhenDataChangeBlock(ChangeBlock block) { changeblock_ = std::move(block); }
    const ChangeBlock& changeblock() const { return changeblock_; }

    // The owner's records, newest first, unqueued ones included.
    std::vector<Record> findAllUnfinishedUploadVideos();
    // The same records in one section per creation day, newest day first.
    Sections findAllUnfinishedUploadSections();
    // One section per section of the fetched-results controller (its records, their count,
    // the creation date of the first).
    // Kept for callers to come; nothing in the app calls it yet.
    Sections changeFetchedObjectsToSections(const platform::FetchedResultsController& controller);
    // Every record made while signed out goes to the signed-in user, and is mirrored;
    // nothing while signed out.
    void bindUploadVideoFromAnonymousToLoginUser();
    // -1 signed out; else the user's queued records of the topic that are neither failed
    // nor unqueued.
    std::int64_t numberOfVideosWithTopicID(const std::string& topicId);
    // Removes or updates its mirror, deletes the record, saves.
    void deleteVideo(const Record& record);
    // Mirrors it, inserts it into the store when it has no row there yet, saves.
    void saveOrInsertVideo(const Record& record);
    // The owner's newest queued record that is uploading (0) or saving (7); none otherwise.
    Record existUploadingVideo();
    // Signed in: the user's records paused by the network wait again.
    void resumeAllUploadVideo();
    // Signed in: the user's waiting, uploading and saving records pause, by the user (3)
    // when `activePause`, else by the network (5, and those that ran wait from now).
    void suspendAllUploadVideoWithActivePause(bool activePause);
    void suspendLoginUsersUploadVideoWithActivePause(bool activePause);
    bool hasPassivePauseUploadVideo();
    void syncToTopicVideoWithUploadVideo(const VQUploadVideo& record);
    void deleteToTopicVideoWithUploadVideo(const VQUploadVideo& record);

    // The store's objects, each made on first use; null when the store cannot be had.
    std::shared_ptr<platform::FetchedResultsController> fetchedResultsController();
    bool performFetch();
    void saveContext();
    std::shared_ptr<platform::StoreContext> managedObjectContext();
    // Kept for callers to come; nothing in the app calls these yet.
    std::shared_ptr<const platform::StoreModel> managedObjectModel();
    std::shared_ptr<platform::PersistentStore> persistentStoreCoordinator();
    static std::filesystem::path applicationDocumentsDirectory();

    // The record object of a row of this store.
    Record recordOfRow(const VQUploadVideo::Row& row);

private:
    // Signed in: the user id; signed out: nothing.
    static std::optional<std::string> signedInUser();
    // The record is the current owner's: the user's, or made while signed out when nobody is.
    static bool isOwnersRecord(const VQUploadVideo& record, const std::optional<std::string>& user);
    // Every record of the table except the done ones, newest first.
    std::vector<Record> unfinishedRecords();
    // The sweeps' common walk: the user's queued, unfinished records with one of `statuses`
    // go to `status`, each changed one mirrored; one save.
    void sweep(const std::vector<std::int32_t>& statuses, std::int32_t status, bool waitFromNow);

    SortedStore store_;  // a store that cannot be opened: no second try, no second report
    // Row → its record, while anyone holds the record.
    std::unordered_map<const platform::StoreObject*, std::weak_ptr<VQUploadVideo>> records_;
    ChangeBlock changeblock_;
};

}  // namespace tavo
