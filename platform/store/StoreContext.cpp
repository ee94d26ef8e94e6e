/*
 * Keeps unsaved work in three lists (inserted, updated, deleted) beside a registry of weak
 * references by row id, and writes those lists to the store in one transaction. Rows read by a
 * fetch pass through objectForRow, which returns the live object for an id or registers a new one;
 * when the entity has pending changes, fetch then merges them in and sorts and cuts the result in
 * memory. save changes records and lists only after the transaction has succeeded, and calls the
 * observers last. rollback works on memory alone, putting back the values held in committed_.
 */
#include "platform/store/StoreContext.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "platform/foundation/MainThread.h"
#include "platform/store/StoreError.h"

namespace platform {

namespace {
// Lower bound for the sweep threshold, so a small registry is not scanned again and again while it
// fills.
constexpr std::size_t kMinimumSweepSize = 256;
}  // namespace

bool StoreChanges::touches(std::string_view entityName) const {
    auto named = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& object) { return object->entityName() == entityName; });
    };
    return named(inserted) || named(updated) || named(deleted);
}

// The later initializers read store_, not the parameter, which has been moved from by then. They
// rely on store_ being declared first in the class and registered_ before sweepAt_.
StoreContext::StoreContext(std::shared_ptr<PersistentStore> store)
    : store_(std::move(store)),
      registered_(store_->model()->entities().size()),
      sweepAt_(registered_.size(), kMinimumSweepSize) {}

// The index is the entity's position in the model. The same number selects the registry and sweep
// threshold here and names the entity in calls to the store.
Result<std::size_t> StoreContext::entityIndex(std::string_view entityName) const {
    const auto& entities = model().entities();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].name() == entityName) return i;
    }
    return storeError(StoreErrorCode::UnknownEntity,
                      "model " + model().name() + " has no entity \"" + std::string(entityName) + "\"");
}

// The new record has no row id yet; save assigns it. Until then inserted_ holds it strongly, so it
// survives even if the caller drops it.
Result<std::shared_ptr<StoreObject>> StoreContext::insertNewObject(std::string_view entityName) {
    TAVO_ASSERT_MAIN_THREAD();
    auto index = entityIndex(entityName);
    if (!index) return index.error();
    const EntityDescription& entity = model().entities()[index.value()];
    auto object = make<StoreObject>(store_->model(), entity);
    // A default goes through the usual conversion, so 40000 on an Integer16 attribute becomes
    // 32767.
    for (std::size_t i = 0; i < entity.attributes().size(); ++i) {
        // Values start absent: only the attributes with a default need one.
        if (const Value& initial = entity.attribute(i).defaultValue; !initial.isNil())
            object->values_[i] = attributeValue(entity.attribute(i).type, initial);
    }
    object->state_ = StoreObject::State::Inserted;
    object->context_ = weakFromThis<StoreContext>();
    inserted_.push_back(object);
    return object;
}

void StoreContext::deleteObject(const std::shared_ptr<StoreObject>& object) {
    TAVO_ASSERT_MAIN_THREAD();
    // A record of another context, or one already detached, is ignored, since its context_ does
    // not lead here.
    if (!object || object->context_.lock().get() != this) return;
    switch (object->state_) {
        case StoreObject::State::Inserted:
            std::erase(inserted_, object);
            detach(*object);
            break;
        case StoreObject::State::Saved:
            // The registry entry stays until the save, so a fetch that reads this row again gets
            // this object and can leave it out by its Deleted state.
            object->state_ = StoreObject::State::Deleted;
            deleted_.push_back(object);
            break;
        // A record already marked Deleted is not listed a second time, which would delete its row
        // twice.
        default: break;
    }
}

// Appends without looking for a duplicate. listedAsUpdated_ tells that the record is in the list;
// save, rollback and detach clear it.
void StoreContext::objectDidChange(const std::shared_ptr<StoreObject>& object) {
    TAVO_ASSERT_MAIN_THREAD();
    object->listedAsUpdated_ = true;
    updated_.push_back(object);
}

// Cuts the record loose from the context but leaves values_ and the row id as they are.
void StoreContext::detach(StoreObject& object) {
    object.state_ = StoreObject::State::Detached;
    object.context_.reset();
    object.committed_.clear();
    object.listedAsUpdated_ = false;
}

// A record in updated_ need not count as updated any more, so that list is tested entry by entry
// instead of for emptiness.
bool StoreContext::hasChanges() const {
    return !inserted_.empty() || !deleted_.empty() ||
           std::any_of(updated_.begin(), updated_.end(), [](const auto& o) { return o->isUpdated(); });
}

// Asks about one entity only, so pending changes of other entities do not push its fetches and
// counts onto the slower in-memory path.
bool StoreContext::hasPendingChanges(std::size_t entity) const {
    auto of = [&](const auto& list, bool onlyUpdated) {
        return std::any_of(list.begin(), list.end(), [&](const auto& o) {
            return o->entityIndex_ == entity && (!onlyUpdated || o->isUpdated());
        });
    };
    return of(inserted_, false) || of(deleted_, false) || of(updated_, true);
}

// Copies the lists and leaves the pending state alone. updated and updatedAttributes grow
// together, so entry i of one belongs to entry i of the other.
StoreChanges StoreContext::pendingChanges() const {
    StoreChanges changes;
    changes.inserted = inserted_;
    changes.deleted = deleted_;
    for (const auto& object : updated_) {
        if (!object->isUpdated()) continue;
        changes.updatedAttributes.push_back(object->changedIndexes());
        changes.updated.push_back(object);
    }
    return changes;
}

Result<void> StoreContext::save() {
    TAVO_ASSERT_MAIN_THREAD();
    // With nothing to write, no transaction is opened and no observer is called.
    if (!hasChanges()) return {};
    // New ids wait here instead of going straight to the records: if a later statement fails, the
    // rows are undone and the records must still look unsaved.
    std::vector<std::int64_t> newIds;
    auto done = store_->transaction([&]() -> Result<void> {
        for (const auto& object : deleted_) {
            if (auto deleted = store_->deleteRow(object->entityIndex_, object->objectId_); !deleted) return deleted;
        }
        for (const auto& object : inserted_) {
            auto id = store_->insertRow(object->entityIndex_, object->values_);
            if (!id) return id.error();
            newIds.push_back(id.value());
        }
        for (const auto& object : updated_) {
            if (!object->isUpdated()) continue;
            if (auto updated = store_->updateRow(object->entityIndex_, object->objectId_, object->values_); !updated)
                return updated;
        }
        return {};
    });
    // Nothing in memory has changed up to here, so a failed save leaves every list ready for
    // another try or a rollback.
    if (!done) return done;

    StoreChanges changes;
    // Deleted entries leave the registry before new ones enter, because SQLite may give a freed id
    // to a new row. If row 7 is deleted and an insert receives id 7, the reverse order would erase
    // the new record's entry.
    for (const auto& object : deleted_) {
        registered_[object->entityIndex_].erase(object->objectId_);
        detach(*object);
    }
    changes.deleted = std::move(deleted_);
    for (std::size_t i = 0; i < inserted_.size(); ++i) {
        auto& object = inserted_[i];
        // Ids were collected in the order of inserted_, so position i matches in both.
        object->objectId_ = newIds[i];
        object->state_ = StoreObject::State::Saved;
        registered_[object->entityIndex_][object->objectId_] = object;
    }
    changes.inserted = std::move(inserted_);
    for (const auto& object : updated_) {
        object->listedAsUpdated_ = false;
        if (!object->isUpdated()) continue;
        // The changed indexes are collected before committed_, which holds the old values, is
        // cleared.
        changes.updatedAttributes.push_back(object->changedIndexes());
        changes.updated.push_back(object);
        object->committed_.clear();
    }
    // The lists are emptied before any observer runs, so changes an observer makes are collected
    // for the next save and not lost. Two of them were moved from, and clear gives them a definite
    // empty state.
    inserted_.clear();
    updated_.clear();
    deleted_.clear();

    // An observer may add or remove observers; one removed meanwhile is not called.
    auto observers = observers_;
    for (const auto& [id, observer] : observers) {
        // The loop runs over a copy, so an observer added during this round first hears of the
        // next save.
        bool current = std::any_of(observers_.begin(), observers_.end(),
                                   [&observerId = id](const auto& entry) { return entry.first == observerId; });
        if (current) observer(changes);
    }
    return {};
}

void StoreContext::rollback() {
    TAVO_ASSERT_MAIN_THREAD();
    for (const auto& object : inserted_) detach(*object);
    auto restore = [](StoreObject& object) {
        // An empty committed_ means there is nothing to restore; moving it over would wipe the
        // record's values.
        if (!object.committed_.empty()) object.values_ = std::move(object.committed_);
        object.committed_.clear();
        object.listedAsUpdated_ = false;
    };
    for (const auto& object : updated_) restore(*object);
    // A record can be changed and then deleted, and so stand in both lists. The second restore
    // finds committed_ empty and leaves the values alone.
    for (const auto& object : deleted_) {
        object->state_ = StoreObject::State::Saved;
        restore(*object);
    }
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
}

std::shared_ptr<StoreObject> StoreContext::objectForRow(std::size_t entity, std::int64_t id,
                                                        std::vector<Value> values) {
    auto& registry = registered_[entity];
    // Finds the entry or creates an empty one in a single lookup. An entry whose record is gone
    // falls through and is filled again below.
    auto [entry, added] = registry.try_emplace(id);
    if (!added) {
        if (auto object = entry->second.lock()) {
            // Unsaved changes win over the file; an unchanged record takes the row as read.
            if (object->committed_.empty()) object->values_ = std::move(values);
            return object;
        }
    }
    auto object = make<StoreObject>(store_->model(), model().entities()[entity], std::move(values));
    object->objectId_ = id;
    object->state_ = StoreObject::State::Saved;
    object->context_ = weakFromThis<StoreContext>();
    entry->second = object;
    // Sweeping must wait until the entry points to the new object: before that it counts as
    // expired and would be removed, leaving `entry` dangling.
    if (registry.size() >= sweepAt_[entity]) sweepRegistry(entity);
    return object;
}

void StoreContext::sweepRegistry(std::size_t entity) {
    auto& registry = registered_[entity];
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    // The threshold is twice the number of survivors, so the cost of a sweep is spread over many
    // additions. With 200 live records the next sweep comes at 400; with 100 it comes at 256.
    sweepAt_[entity] = std::max(kMinimumSweepSize, 2 * registry.size());
}

void StoreContext::sortInMemory(std::vector<std::shared_ptr<StoreObject>>& objects, const FetchRequest& request) const {
    if (objects.empty()) return;
    const EntityDescription& entity = objects.front()->entity();
    std::vector<std::pair<std::size_t, bool>> keys;
    // Each sort key must name an attribute of the entity, since the lookup result is used
    // unchecked.
    for (const auto& sort : request.sortDescriptors) keys.emplace_back(*entity.indexOf(sort.key), sort.ascending);
    // Saved rows by id, as the file orders them; new records after them, in insertion order.
    auto rank = [](const StoreObject& o) {
        return o.objectId_ ? o.objectId_ : std::numeric_limits<std::int64_t>::max();
    };
    // New records share one rank, so only a stable sort keeps their insertion order. A descending
    // key reverses its own comparison, but ties still go by ascending id.
    std::stable_sort(objects.begin(), objects.end(), [&](const auto& a, const auto& b) {
        for (const auto& [index, ascending] : keys) {
            int order = compareAttributeValues(a->values_[index], b->values_[index]);
            if (order != 0) return ascending ? order < 0 : order > 0;
        }
        return rank(*a) < rank(*b);
    });
}

Result<std::vector<std::shared_ptr<StoreObject>>> StoreContext::fetch(const FetchRequest& request) {
    TAVO_ASSERT_MAIN_THREAD();
    auto index = entityIndex(request.entityName);
    if (!index) return index.error();
    std::size_t entity = index.value();
    bool pending = hasPendingChanges(entity);
    std::vector<std::shared_ptr<StoreObject>> objects;
    auto selected = store_->selectRows(entity, request, pending, [&](std::int64_t id, std::vector<Value> values) {
        objects.push_back(objectForRow(entity, id, std::move(values)));
    });
    if (!selected) return selected.error();
    // Without pending changes the store's rows are already the answer, in the order it gave them.
    if (!pending) return objects;

    // The file answered for its saved state; bring the unsaved one in.
    auto matches = [&](const StoreObject& o) { return request.predicate.evaluate(o) == true; };
    // The store chose changed records by their old values, so they are tested again with the
    // current ones.
    std::erase_if(objects, [&](const auto& o) { return o->isDeleted() || (o->isUpdated() && !matches(*o)); });
    std::unordered_set<const StoreObject*> listed;
    for (const auto& o : objects) listed.insert(o.get());
    // Adds records whose row did not match but whose unsaved values do. `listed` keeps out those
    // the store already returned.
    for (const auto& o : updated_) {
        if (o->entityIndex_ == entity && o->isUpdated() && !listed.count(o.get()) && matches(*o)) {
            objects.push_back(o);
            listed.insert(o.get());
        }
    }
    for (const auto& o : inserted_) {
        if (o->entityIndex_ == entity && matches(*o)) objects.push_back(o);
    }
    sortInMemory(objects, request);
    // The window is cut after merging and sorting, because pending records shift positions. Of 10
    // records, offset 8 with limit 5 gives the last 2, and offset 20 gives none. A limit of 0
    // means no limit.
    std::size_t begin = std::min(request.fetchOffset, objects.size());
    std::size_t end = request.fetchLimit ? std::min(objects.size(), begin + request.fetchLimit) : objects.size();
    return std::vector<std::shared_ptr<StoreObject>>(objects.begin() + static_cast<std::ptrdiff_t>(begin),
                                                     objects.begin() + static_cast<std::ptrdiff_t>(end));
}

Result<std::size_t> StoreContext::count(const FetchRequest& request) {
    TAVO_ASSERT_MAIN_THREAD();
    auto index = entityIndex(request.entityName);
    if (!index) return index.error();
    // A count ignores the order, but a request naming an attribute the entity lacks is
    // wrong either way.
    if (auto sortable = checkSortKeys(model().entities()[index.value()], request.sortDescriptors); !sortable)
        return sortable.error();
    // The store's own count knows neither unsaved changes nor the window, so these cases count
    // what fetch returns.
    if (hasPendingChanges(index.value()) || request.fetchLimit || request.fetchOffset) {
        auto objects = fetch(request);
        if (!objects) return objects.error();
        return objects.value().size();
    }
    return store_->countRows(index.value(), request.predicate);
}

Subscription StoreContext::addSaveObserver(SaveObserver observer) {
    TAVO_ASSERT_MAIN_THREAD();
    std::uint64_t id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    // The closure holds the context weakly, so a subscription neither keeps it alive nor fails
    // when it outlives it. Ids are not reused, so it removes no other observer.
    return Subscription([weak = weakFromThis<StoreContext>(), id] {
        if (auto context = weak.lock()) {
            std::erase_if(context->observers_,
                          [&observerId = id](const auto& entry) { return entry.first == observerId; });
        }
    });
}

}  // namespace platform
