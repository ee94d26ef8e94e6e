#include "app/transfer/VQTopicVideoManager.h"

#include "app/records/VQTopicVideo.h"
#include "app/records/VQUploadVideo.h"
#include "app/services/AccountTools.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

using platform::Predicate;
using platform::Value;

namespace {

// The signed-in user's name, or nothing when no one is signed in.
MaybeText signedInUserName() {
    if (!AccountTools::isLogin()) return std::nullopt;
    return stringWithObject(AccountTools::currentUserName());
}

// The upload states whose end makes the table redraw: a video that leaves uploading, a
// failure or a pause by the system.
bool leavesWatchedState(std::int64_t status) {
    const std::int64_t base = VQTopicVideo::kLocalStatusBase;
    return status == base + 0 || status == base + 2 || status == base + 5;
}

constexpr std::int32_t kUploaded = 1;

// A record of another user waits for its owner: mirroring it under the signed-in name
// would give it a row its owner never finds, and deleting by the signed-in name would take
// that user's row of the same recording.
bool isOwnedBy(const VQUploadVideo& upload, const std::string& user) {
    return upload.username() && *upload.username() == user;
}

}  // namespace

std::shared_ptr<VQTopicVideoManager> VQTopicVideoManager::sharedInstance() {
    return platform::sharedInstance<VQTopicVideoManager>();
}

VQTopicVideoManager::VQTopicVideoManager()
    : store_(VQTopicVideo::kEntityName, VQTopicVideo::entityDescription(), VQTopicVideo::create_date, "topics",
             "Topic-video store") {}

std::optional<std::vector<VQTopicVideoManager::Row>> VQTopicVideoManager::getVideosWithTopicID(
    const MaybeText& topicId) {
    MaybeText user = signedInUserName();
    if (!user || !topicId || topicId->empty()) return std::nullopt;
    return rowsMatching(Predicate::equal(VQTopicVideo::topic_id, *topicId) &&
                        Predicate::equal(VQTopicVideo::username, *user));
}

void VQTopicVideoManager::saveTopicVideo(const Row&) { saveContext(); }

void VQTopicVideoManager::removeTopicVideo(const Row& row) {
    auto context = managedObjectContext();
    if (!row || !context || row->context() != context) return;
    context->deleteObject(row);
    saveContext();
}

void VQTopicVideoManager::syncWithUploadVideo(const VQUploadVideo& upload) {
    MaybeText user = signedInUserName();
    if (!user || !upload.topic_id() || !isOwnedBy(upload, *user)) return;
    auto context = managedObjectContext();
    if (!context) return;
    Row row = rowOfUpload(upload, *user);
    if (!row) {
        auto made = context->insertNewObject(VQTopicVideo::kEntityName);
        if (!made) return store_.logError("insert", made.error());
        row = *made;
    }
    const std::int64_t current = row->integer(VQTopicVideo::status);
    const std::int32_t mirrored = upload.status() + VQTopicVideo::kLocalStatusBase;
    const bool notify = current != mirrored ? leavesWatchedState(current) : upload.status() == kUploaded;
    // A finished upload synced again (its upload record is going away) keeps the review
    // state the site already gave it: putting 1001 back would show it transcoding again.
    const bool keepsReviewState =
        !row->isInserted() && current < VQTopicVideo::kLocalStatusBase && upload.status() == kUploaded;

    row->setValue(VQTopicVideo::flvid, valueOfText(upload.vid()));
    row->setValue(VQTopicVideo::v_md5, valueOfText(upload.v_md5()));
    row->setValue(VQTopicVideo::subject, valueOfText(upload.subject()));
    row->setValue(VQTopicVideo::image_url, valueOfText(upload.image_url()));
    if (!keepsReviewState) row->setValue(VQTopicVideo::status, Value(static_cast<std::int64_t>(mirrored)));
    row->setValue(VQTopicVideo::create_date, Value(upload.create_date()));
    row->setValue(VQTopicVideo::username, valueOfText(upload.username()));
    row->setValue(VQTopicVideo::topic_id, valueOfText(upload.topic_id()));
    saveContext();
    if (notify) notifyTopicVideoChange();
}

void VQTopicVideoManager::deleteTopicVideoWithUploadVideo(const VQUploadVideo& upload) {
    MaybeText user = signedInUserName();
    if (!user || !upload.topic_id() || !isOwnedBy(upload, *user)) return;
    auto context = managedObjectContext();
    if (!context) return;
    Row row = rowOfUpload(upload, *user);
    if (!row) return;
    context->deleteObject(row);
    saveContext();
    notifyTopicVideoChange();
}

void VQTopicVideoManager::notifyTopicVideoChange() {
    // A copy: the block may replace itself (the table leaves) while it runs.
    if (ChangeBlock block = changeblock_) block();
}

std::shared_ptr<platform::FetchedResultsController> VQTopicVideoManager::fetchedResultsController() {
    return store_.fetchedResultsController();
}

bool VQTopicVideoManager::performFetch() { return store_.performFetch(); }

void VQTopicVideoManager::saveContext() { store_.saveContext(); }

std::shared_ptr<platform::StoreContext> VQTopicVideoManager::managedObjectContext() { return store_.context(); }

std::shared_ptr<const platform::StoreModel> VQTopicVideoManager::managedObjectModel() { return store_.model(); }

std::shared_ptr<platform::PersistentStore> VQTopicVideoManager::persistentStoreCoordinator() { return store_.store(); }

std::filesystem::path VQTopicVideoManager::applicationDocumentsDirectory() { return platform::paths::documents(); }

std::vector<VQTopicVideoManager::Row> VQTopicVideoManager::rowsMatching(const Predicate& predicate) {
    auto controller = fetchedResultsController();
    if (!controller) return {};
    platform::FetchRequest request = controller->fetchRequest();
    request.predicate = predicate;
    auto rows = controller->context()->fetch(request);
    if (!rows) {
        store_.logError("fetch", rows.error());
        return {};
    }
    return *rows;
}

VQTopicVideoManager::Row VQTopicVideoManager::rowOfUpload(const VQUploadVideo& upload, const std::string& userName) {
    if (!upload.v_md5()) return nullptr;  // no identifier ties it to a row
    auto rows = rowsMatching(Predicate::equal(VQTopicVideo::v_md5, *upload.v_md5()) &&
                             Predicate::equal(VQTopicVideo::username, userName));
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace tavo
