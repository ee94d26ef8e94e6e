/*
 * Keeps the upload records and answers questions about them by loading the unfinished ones and
 * filtering them in memory. unfinishedRecords turns each fetched row into its record object
 * through recordOfRow, and the callers narrow that list by owner, queue state or status. Methods
 * that write change the record objects first, then mirror them to the topic-video store, and end
 * with saveContext. The map records_ ties these paths together: it holds weak references, so
 * callers own the records and the map only finds them again.
 */
#include "app/transfer/upload/UploadCoreDataStorage.h"

#include <algorithm>
#include <map>

#include "app/services/AccountTools.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/store/StoreContext.h"
#include "platform/store/StoreObject.h"

namespace tavo {

namespace {

bool isUnfinished(const VQUploadVideo& record) { return record.upload_step() != VQUploadVideo::kStepDone; }

bool hasStatus(const VQUploadVideo& record, const std::vector<std::int32_t>& statuses) {
    return std::find(statuses.begin(), statuses.end(), record.status()) != statuses.end();
}

}  // namespace

// The map from rows to records belongs to the object, so a second instance would hand out its own
// records, and changes made through one would not show in the other.
std::shared_ptr<UploadCoreDataStorage> UploadCoreDataStorage::sharedUploadStorage() {
    return platform::sharedInstance<UploadCoreDataStorage>();
}

UploadCoreDataStorage::UploadCoreDataStorage()
    : store_(VQUploadVideo::kModelName, VQUploadVideo::entityDescription(), VQUploadVideo::kCreateDate, "uploads",
             "Upload store") {}

std::optional<std::string> UploadCoreDataStorage::signedInUser() {
    // The login state is asked first, because a user name can still be stored after signing out.
    // Callers test whether a value is present to tell the two states apart.
    if (!AccountTools::isLogin()) return std::nullopt;
    return AccountTools::currentUserName().stringValue();
}

bool UploadCoreDataStorage::isOwnersRecord(const VQUploadVideo& record, const std::optional<std::string>& user) {
    // Signed out, only the anonymous flag counts and a username is ignored. Signed in, only the
    // username counts, so a record without one belongs to no user.
    if (!user) return record.anonymous();
    const MaybeText owner = record.username();
    return owner && *owner == *user;
}

std::vector<UploadCoreDataStorage::Record> UploadCoreDataStorage::unfinishedRecords() {
    TAVO_ASSERT_MAIN_THREAD();
    std::vector<Record> records;
    // A failed fetch gives an empty list, which callers cannot tell from a table without
    // unfinished records.
    if (!performFetch()) return records;
    for (const auto& row : fetchedResultsController()->fetchedObjects()) {
        Record record = recordOfRow(row);
        if (isUnfinished(*record)) records.push_back(std::move(record));
    }
    // Done records were made and dropped again inside the loop, so their entries have expired by
    // now, as have those of records nobody holds any more. The records in the list are held by it
    // and keep their entries.
    std::erase_if(records_, [](const auto& entry) { return entry.second.expired(); });
    return records;
}

std::vector<UploadCoreDataStorage::Record> UploadCoreDataStorage::findAllUnfinishedUploadVideos() {
    // With nobody signed in this is empty, and the filter below then keeps the anonymous records
    // instead of none.
    const auto user = signedInUser();
    std::vector<Record> records = unfinishedRecords();
    std::erase_if(records, [&](const Record& record) { return !isOwnersRecord(*record, user); });
    return records;
}

UploadCoreDataStorage::Sections UploadCoreDataStorage::findAllUnfinishedUploadSections() {
    // Keyed by the day text of each group's first record, newest day first; within a group
    // the records keep the list's order (newest first).
    std::map<std::string, std::vector<Record>> bySectionDate;
    // The map sorts by its text key, so the order in which the days first appear is kept
    // separately.
    std::vector<std::string> sectionDates;
    for (Record& record : findAllUnfinishedUploadVideos()) {
        // Records without a day text share one group under the empty key instead of being lost.
        const std::string day = record->section_date().value_or(std::string());
        if (!bySectionDate.contains(day)) sectionDates.push_back(day);
        bySectionDate[day].push_back(std::move(record));
    }
    Sections sections;
    std::vector<std::pair<std::string, std::shared_ptr<VideoSectionInfo>>> keyed;
    for (const std::string& day : sectionDates) {
        // A day is listed only together with its first record, so this vector has at least one
        // member and front() below is valid.
        const auto& members = bySectionDate[day];
        auto section = platform::make<VideoSectionInfo>();
        section->setVideosOfSection(VideoSectionInfo::Members(members.begin(), members.end()));
        section->setNumberOfObjects(static_cast<std::uint32_t>(members.size()));
        section->setSectionDate(members.front()->create_date());
        // The sort key is year first with fixed widths, so comparing texts compares dates:
        // "2024-10-02" sorts above "2024-09-30". The grouping text itself is not relied on for
        // order.
        keyed.emplace_back(platform::formatDate(section->sectionDate(), "yyyy-MM-dd"), section);
    }
    // A stable sort leaves sections with equal keys in the order in which they were first met.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [day, section] : keyed) sections.push_back(std::move(section));
    return sections;
}

// Takes the controller's sections as they stand: neither the owner nor the finished state is
// looked at, unlike in the queries above.
UploadCoreDataStorage::Sections UploadCoreDataStorage::changeFetchedObjectsToSections(
    const platform::FetchedResultsController& controller) {
    TAVO_ASSERT_MAIN_THREAD();
    Sections sections;
    for (const auto& fetched : controller.sections()) {
        auto section = platform::make<VideoSectionInfo>();
        VideoSectionInfo::Members members;
        for (const auto& row : fetched.objects) members.push_back(recordOfRow(row));
        section->setNumberOfObjects(static_cast<std::uint32_t>(members.size()));
        // An empty section has no first row to take a date from, so its date is left unset.
        if (!fetched.objects.empty())
            section->setSectionDate(fetched.objects.front()->date(VQUploadVideo::kCreateDate));
        // The move empties the local list, so the count has to be taken before this.
        section->setVideosOfSection(std::move(members));
        sections.push_back(std::move(section));
    }
    return sections;
}

void UploadCoreDataStorage::bindUploadVideoFromAnonymousToLoginUser() {
    // Signed out, the stored user id may be the last user's, or none: binding then would
    // hide the records from every list for good.
    const auto user = signedInUser();
    if (!user) return;
    for (const Record& record : unfinishedRecords()) {
        if (!record->anonymous()) continue;
        // The owner is written before the mirroring call, which skips a record without a username.
        record->setAnonymous(false);
        record->setUsername(*user);
        syncToTopicVideoWithUploadVideo(*record);
    }
    // One save covers the whole loop; it also runs when no record was anonymous.
    saveContext();
}

std::int64_t UploadCoreDataStorage::numberOfVideosWithTopicID(const std::string& topicId) {
    const auto user = signedInUser();
    // -1 sets "nobody is signed in" apart from 0, a signed-in user with no matching videos. A
    // caller that adds up or compares counts has to handle it first.
    if (!user) return -1;
    std::int64_t count = 0;
    for (const Record& record : unfinishedRecords()) {
        if (record->saved() && isOwnersRecord(*record, user) && record->topic_id() == topicId &&
            record->status() != VQUploadVideo::kFailed && record->status() != VQUploadVideo::kUnqueued)
            ++count;
    }
    return count;
}

void UploadCoreDataStorage::deleteVideo(const Record& record) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!record) return;
    // The mirror is handled first, while the record still has its row and its topic id and status
    // can be read.
    deleteToTopicVideoWithUploadVideo(*record);
    auto context = managedObjectContext();
    // Only a record that lives in this store's context is deleted from it; one that was never
    // inserted has no row to remove here. The save runs in both cases.
    if (context && record->managedObject()->context() == context) context->deleteObject(record->managedObject());
    saveContext();
}

void UploadCoreDataStorage::saveOrInsertVideo(const Record& record) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!record) return;
    syncToTopicVideoWithUploadVideo(*record);
    if (auto context = managedObjectContext(); context && !record->isInContext()) {
        if (auto inserted = record->insertInto(*context); !inserted) store_.logError("insert", inserted.error());
        // Entered after the insertion under the row the record then has, so that the next fetch
        // finds this object through recordOfRow instead of making a second one for the same row.
        records_[record->managedObject().get()] = record;
    } else if (auto& slot = records_[record->managedObject().get()]; slot.expired()) {
        // A record made straight in the context: later reads of its row give this object.
        slot = record;
    }
    saveContext();
}

UploadCoreDataStorage::Record UploadCoreDataStorage::existUploadingVideo() {
    // An absent user is not refused here, unlike in the sweeps: signed out, a running anonymous
    // record can be returned.
    const auto user = signedInUser();
    for (const Record& record : unfinishedRecords()) {
        const bool running =
            record->status() == VQUploadVideo::kSaving || record->status() == VQUploadVideo::kUploading;
        // The list is newest first, so the first match is the newest one and the search can stop.
        if (running && record->saved() && isOwnersRecord(*record, user)) return record;
    }
    return nullptr;
}

void UploadCoreDataStorage::resumeAllUploadVideo() {
    // The waiting date is left alone, so a resumed record queues by the date it already had.
    sweep({VQUploadVideo::kPausedByNetwork}, VQUploadVideo::kWaiting, /*waitFromNow=*/false);
}

void UploadCoreDataStorage::suspendAllUploadVideoWithActivePause(bool activePause) {
    // Waiting records are included so that none of them starts while the others are paused. Only a
    // pause by the network resets waiting dates, and only that kind is picked up again by
    // resumeAllUploadVideo.
    sweep({VQUploadVideo::kWaiting, VQUploadVideo::kUploading, VQUploadVideo::kSaving},
          activePause ? VQUploadVideo::kPausedByUser : VQUploadVideo::kPausedByNetwork, /*waitFromNow=*/!activePause);
}

void UploadCoreDataStorage::suspendLoginUsersUploadVideoWithActivePause(bool activePause) {
    // The sweep is already limited to the signed-in user's records, so both names lead to the same
    // work.
    suspendAllUploadVideoWithActivePause(activePause);
}

void UploadCoreDataStorage::sweep(const std::vector<std::int32_t>& statuses, std::int32_t status, bool waitFromNow) {
    const auto user = signedInUser();
    if (!user) return;
    for (const Record& record : unfinishedRecords()) {
        // All three conditions must hold, so a record that was never queued keeps its status even
        // if that status is in the list.
        if (!record->saved() || !isOwnersRecord(*record, user) || !hasStatus(*record, statuses)) continue;
        // Only the records that were running start their wait now; a waiting one keeps its
        // place in the queue.
        if (waitFromNow && record->status() != VQUploadVideo::kWaiting)
            record->setWaitingCreateDate(platform::Date::now());
        // The status changes after the date check, which needs the old value. In a network pause,
        // an uploading record gets a new waiting date and a waiting one keeps its own, and both
        // end as paused by the network. The mirror is called last so that it sees the new state.
        record->setStatus(status);
        syncToTopicVideoWithUploadVideo(*record);
    }
    // Saving after the loop writes all the changes together instead of once per record.
    saveContext();
}

bool UploadCoreDataStorage::hasPassivePauseUploadVideo() {
    const auto user = signedInUser();
    if (!user) return false;
    const auto records = unfinishedRecords();
    return std::any_of(records.begin(), records.end(), [&](const Record& record) {
        return record->saved() && isOwnersRecord(*record, user) && record->status() == VQUploadVideo::kPausedByNetwork;
    });
}

void UploadCoreDataStorage::syncToTopicVideoWithUploadVideo(const VQUploadVideo& record) {
    // Without a topic there is nothing to mirror to, and without an owner or a place in the queue
    // the record is not yet ready for it. Callers can therefore pass any record without checking
    // first.
    if (!record.topic_id() || !record.username() || !record.saved()) return;
    VQTopicVideoManager::sharedInstance()->syncWithUploadVideo(record);
}

void UploadCoreDataStorage::deleteToTopicVideoWithUploadVideo(const VQUploadVideo& record) {
    // Only the topic is required here: a record that is not queued or has no owner still has its
    // topic video removed.
    if (!record.topic_id()) return;
    // An uploaded record keeps its topic video, now as uploaded; any other takes it along.
    if (record.status() == VQUploadVideo::kUploaded) {
        // The conditions of the mirroring call still apply, so an uploaded record without a
        // username leaves the topic store untouched.
        syncToTopicVideoWithUploadVideo(record);
    } else {
        VQTopicVideoManager::sharedInstance()->deleteTopicVideoWithUploadVideo(record);
    }
}

std::shared_ptr<platform::FetchedResultsController> UploadCoreDataStorage::fetchedResultsController() {
    return store_.fetchedResultsController();
}

bool UploadCoreDataStorage::performFetch() { return store_.performFetch(); }

void UploadCoreDataStorage::saveContext() { store_.saveContext(); }

std::shared_ptr<platform::StoreContext> UploadCoreDataStorage::managedObjectContext() { return store_.context(); }

std::shared_ptr<const platform::StoreModel> UploadCoreDataStorage::managedObjectModel() { return store_.model(); }

std::shared_ptr<platform::PersistentStore> UploadCoreDataStorage::persistentStoreCoordinator() {
    return store_.store();
}

std::filesystem::path UploadCoreDataStorage::applicationDocumentsDirectory() { return platform::paths::documents(); }

UploadCoreDataStorage::Record UploadCoreDataStorage::recordOfRow(const VQUploadVideo::Row& row) {
    // Indexing creates an empty entry for an unknown row. Locking an empty entry fails just as an
    // expired one does, so both cases go on to make a new record.
    auto& slot = records_[row.get()];
    if (Record record = slot.lock()) return record;
    Record record = platform::make<VQUploadVideo>(row);
    // The map keeps only a weak reference, so the returned pointer is what keeps a new record
    // alive. Once all holders let go, the next read of the row builds another object.
    slot = record;
    return record;
}

}  // namespace tavo
