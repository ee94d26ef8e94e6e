#pragma once
// The main thread's view of one store: the records it has read or made, and their
// unsaved changes.
//
// Invariants:
// - Identity: a row has at most one StoreObject per context; fetching it again gives the
//   same object (kept while anyone holds it, and always while it has unsaved changes).
// - Inserted, changed and deleted records reach the file only at save(), all in one
//   transaction; when the transaction fails nothing is written and every change stays
//   pending, so the caller may try again or roll back.
// - Fetches see the unsaved state: new records that match, changed values, and not the
//   deleted ones.
// - After a successful save, save observers get the inserted, updated and deleted
//   records of that save (the fetched-results controllers listen here).
// Main thread only, checked at every entry point that reads or changes records.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreObject.h"

namespace platform {

// What one save wrote.
struct StoreChanges {
    std::vector<std::shared_ptr<StoreObject>> inserted;
    std::vector<std::shared_ptr<StoreObject>> updated;
    std::vector<std::vector<std::size_t>> updatedAttributes;  // attribute indexes, by `updated`
    std::vector<std::shared_ptr<StoreObject>> deleted;

    bool touches(std::string_view entityName) const;
};

class StoreContext final : public Object {
    TAVO_OBJECT(StoreContext, Object)

public:
    explicit StoreContext(std::shared_ptr<PersistentStore> store);

    const std::shared_ptr<PersistentStore>& store() const { return store_; }
    const StoreModel& model() const { return *store_->model(); }

    // A new record with the attributes' defaults, written at the next save.
    Result<std::shared_ptr<StoreObject>> insertNewObject(std::string_view entityName);
    // Marks a record of this context for deletion at the next save (a new one is simply
    // dropped).
    void deleteObject(const std::shared_ptr<StoreObject>& object);

    bool hasChanges() const;
    // The unsaved changes, told as a save would tell them.
    StoreChanges pendingChanges() const;
    Result<void> save();
    // Drops every unsaved change: new records are detached, changed values restored,
    // deleted records kept.
    void rollback();

    Result<std::vector<std::shared_ptr<StoreObject>>> fetch(const FetchRequest& request);
    Result<std::size_t> count(const FetchRequest& request);

    using SaveObserver = std::function<void(const StoreChanges&)>;
    [[nodiscard]] Subscription addSaveObserver(SaveObserver observer);

private:
    friend class StoreObject;
    void objectDidChange(const std::shared_ptr<StoreObject>& object);
    Result<std::size_t> entityIndex(std::string_view entityName) const;
    bool hasPendingChanges(std::size_t entityIndex) const;
    // The context's object for a row read from the file.
    std::shared_ptr<StoreObject> objectForRow(std::size_t entityIndex, std::int64_t id, std::vector<Value> values);
    void sortInMemory(std::vector<std::shared_ptr<StoreObject>>& objects, const FetchRequest& request) const;
    void detach(StoreObject& object);
    void sweepRegistry(std::size_t entityIndex);

    std::shared_ptr<PersistentStore> store_;  // shared with other contexts of the file
    // Row id → record, by entity index. Weak: a record nobody holds is read again. Entries
    // of released records are swept when a registry grows past its `sweepAt_` size.
    std::vector<std::unordered_map<std::int64_t, std::weak_ptr<StoreObject>>> registered_;
    std::vector<std::size_t> sweepAt_;
    // Records with pending changes, held until the save or rollback; in order of change.
    std::vector<std::shared_ptr<StoreObject>> inserted_;
    std::vector<std::shared_ptr<StoreObject>> updated_;
    std::vector<std::shared_ptr<StoreObject>> deleted_;
    std::vector<std::pair<std::uint64_t, SaveObserver>> observers_;
    std::uint64_t nextObserverId_ = 1;
};

}  // namespace platform
