#pragma once
// The signed-in user's own topic videos, kept on the device so that a topic's screen can
// show them with their upload and review states before the site lists them.
//
// The store is its own file ("VQTopicVideo.sqlite" in the documents folder), apart from the
// upload store, which mirrors every queued upload record that carries a topic into it
// (syncWithUploadVideo, deleteTopicVideoWithUploadVideo). The topic detail table installs
// the one change block and reads the list again when it is called; the block runs
// synchronously inside the sync or delete that caused it. Every row belongs to one user
// name: reads and matches see only the signed-in user's rows. A store file that cannot be
// opened is set aside and a fresh one started; when even that fails, reads give nothing
// and writes do nothing. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/services/RecordValue.h"
#include "app/services/SortedStore.h"
#include "platform/foundation/Object.h"
#include "platform/store/FetchedResultsController.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/Predicate.h"
#include "platform/store/StoreContext.h"
#include "platform/store/StoreModel.h"
#include "platform/store/StoreObject.h"

namespace tavo {

class VQUploadVideo;

class VQTopicVideoManager : public platform::Object {
    TAVO_OBJECT(VQTopicVideoManager, platform::Object)
public:
    using Row = std::shared_ptr<platform::StoreObject>;
    using ChangeBlock = std::function<void()>;

    static std::shared_ptr<VQTopicVideoManager> sharedInstance();
    VQTopicVideoManager();

    // The signed-in user's rows of the topic, newest first; nothing when signed out or
    // when the id is absent or empty.
    std::optional<std::vector<Row>> getVideosWithTopicID(const MaybeText& topicId);
    // Saves the context when it has unsaved changes (the row is not needed).
    void saveTopicVideo(const Row& row);
    void removeTopicVideo(const Row& row);
    void syncWithUploadVideo(const VQUploadVideo& upload);
    void deleteTopicVideoWithUploadVideo(const VQUploadVideo& upload);
    void notifyTopicVideoChange();

    const ChangeBlock& changeblock() const { return changeblock_; }
    void setChangeblock(ChangeBlock block) { changeblock_ = std::move(block); }

    // The store objects, each made on first use; null when the store cannot be had.
    std::shared_ptr<platform::FetchedResultsController> fetchedResultsController();
    bool performFetch();
    void saveContext();
    std::shared_ptr<platform::StoreContext> managedObjectContext();
    std::shared_ptr<const platform::StoreModel> managedObjectModel();
    std::shared_ptr<platform::PersistentStore> persistentStoreCoordinator();
    static std::filesystem::path applicationDocumentsDirectory();

private:
    // Fetched again on every call, newest first; every value is bound, never spliced.
    std::vector<Row> rowsMatching(const platform::Predicate& predicate);
    // The signed-in user's row mirroring the upload record, or null.
    Row rowOfUpload(const VQUploadVideo& upload, const std::string& userName);

    SortedStore store_;        // a store that cannot be opened: no second try, no second log line
    ChangeBlock changeblock_;  // the topic detail table's, while it is shown
};

}  // namespace tavo
