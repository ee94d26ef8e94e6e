#pragma once
// A live, sectioned result of one fetch, for a table.
//
// performFetch() reads the request's objects and groups consecutive objects with the same
// value of the section key path into sections (so the first sort descriptor must be that
// attribute). From then on, after every save of the context that touches the entity (and
// when asked to process the pending changes), the controller fetches again, compares the
// old and the new sections by object identity and tells its delegate what changed, between
// controllerWillChangeContent and controllerDidChangeContent:
//   1. object deletions, by old index path, last first;
//   2. section deletions, by old index, last first;
//   3. section insertions, by new index, first first;
//   4. object insertions, by new index path, first first;
//   5. moves (old and new index path), by new index path;
//   6. updates (old and new index path) of objects that stayed in place.
// That is the order in which a table applies a batch: removals against the old layout,
// then insertions against the new one; a move is a removal plus an insertion, an update a
// reload of the row. An updated object whose sort attributes changed is reported as moved
// when it changed places (its index path, or its order against a neighbour), else as
// updated; objects that changed nothing keep their relative order, since the fetch order
// is complete (ties go by row id). The controller already shows the new state when the
// delegate is called. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/IndexPath.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/StoreContext.h"

namespace platform {

class FetchedResultsController;

enum class FetchedResultsChangeType { Insert = 1, Delete = 2, Move = 3, Update = 4 };

struct FetchedResultsSection {
    std::string name;  // the section key's value as text ("" when absent)
    std::vector<std::shared_ptr<StoreObject>> objects;
    std::size_t numberOfObjects() const { return objects.size(); }
};

class FetchedResultsControllerDelegate {
public:
    virtual ~FetchedResultsControllerDelegate() = default;
    virtual void controllerWillChangeContent(FetchedResultsController& controller) {}
    // `indexPath` is the old position (delete, move, update), `newIndexPath` the new one
    // (insert, move, update).
    virtual void didChangeObject(FetchedResultsController& controller, const std::shared_ptr<StoreObject>& object,
                                 std::optional<IndexPath> indexPath, FetchedResultsChangeType type,
                                 std::optional<IndexPath> newIndexPath) {}
    virtual void didChangeSection(FetchedResultsController& controller, const FetchedResultsSection& section,
                                  std::size_t sectionIndex, FetchedResultsChangeType type) {}
    virtual void controllerDidChangeContent(FetchedResultsController& controller) {}
};

class FetchedResultsController final : public Object {
    TAVO_OBJECT(FetchedResultsController, Object)

public:
    // `sectionNameKeyPath` empty: one section holding every object (none when empty).
    FetchedResultsController(FetchRequest request, std::shared_ptr<StoreContext> context,
                             std::string sectionNameKeyPath = {});

    // Fetches and starts following the context's saves.
    Result<void> performFetch();
    // Fetches again and tells the delegate the context's unsaved changes as a save would:
    // for an owner whose save failed, so that the list shows what the records hold. The
    // save that later succeeds tells them again, as updates.
    void processPendingChanges();

    const FetchRequest& fetchRequest() const { return request_; }
    const std::shared_ptr<StoreContext>& context() const { return context_; }
    const std::string& sectionNameKeyPath() const { return sectionNameKeyPath_; }
    const std::vector<std::shared_ptr<StoreObject>>& fetchedObjects() const { return fetchedObjects_; }
    const std::vector<FetchedResultsSection>& sections() const { return sections_; }
    // Null when the path is outside the sections.
    std::shared_ptr<StoreObject> objectAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForObject(const StoreObject& object) const;

    std::shared_ptr<FetchedResultsControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FetchedResultsControllerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    Result<std::vector<FetchedResultsSection>> sectioned(std::vector<std::shared_ptr<StoreObject>> objects) const;
    void contextDidChange(const StoreChanges& changes);

    FetchRequest request_;
    std::shared_ptr<StoreContext> context_;  // shared with the other readers of the store
    std::string sectionNameKeyPath_;
    std::vector<std::shared_ptr<StoreObject>> fetchedObjects_;
    std::vector<FetchedResultsSection> sections_;
    std::weak_ptr<FetchedResultsControllerDelegate> delegate_;  // the list on screen
    Subscription saves_;                                        // the context's save observation, from performFetch on
};

}  // namespace platform
