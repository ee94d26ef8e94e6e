/*
 * Keeps a sectioned copy of one fetch and turns later changes of the context into a batch of
 * delegate calls. performFetch fills fetchedObjects_ and sections_ and registers the save
 * observer; contextDidChange, reached from that observer or from processPendingChanges, fetches
 * and sections again, swaps in the new state and compares it with the old. Rows are matched by
 * object pointer and sections by name. The new state is in place before the delegate is looked up,
 * so the controller stays current without one.
 */
#include "platform/store/FetchedResultsController.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/foundation/Log.h"
#include "platform/store/StoreError.h"

namespace platform {

namespace {

// Sections are grouped, and later matched between fetches, by this text, so neighbouring values
// with the same text share a section. A date becomes its seconds since 1970 in decimal.
std::string sectionName(const Value& value) {
    if (value.isNil()) return "";
    if (value.isDate()) return decimalText(value.date().timeIntervalSince1970);
    return value.stringValue();
}

using PathMap = std::unordered_map<const StoreObject*, IndexPath>;

// Sections of two and one objects give the paths {0,0}, {0,1} and {1,0}. The keys are raw
// pointers, so the sections passed in must outlive the map.
PathMap pathsOf(const std::vector<FetchedResultsSection>& sections) {
    PathMap paths;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (std::size_t r = 0; r < sections[s].objects.size(); ++r)
            paths.emplace(sections[s].objects[r].get(), IndexPath{s, r});
    }
    return paths;
}

// A delete carries only the old path, an insert only the new one, and moves and updates carry
// both. The sorting below dereferences the paths on that basis.
struct ObjectChange {
    std::shared_ptr<StoreObject> object;
    std::optional<IndexPath> oldPath, newPath;
};

}  // namespace

FetchedResultsController::FetchedResultsController(FetchRequest request, std::shared_ptr<StoreContext> context,
                                                   std::string sectionNameKeyPath)
    : request_(std::move(request)), context_(std::move(context)), sectionNameKeyPath_(std::move(sectionNameKeyPath)) {}

Result<std::vector<FetchedResultsSection>> FetchedResultsController::sectioned(
    std::vector<std::shared_ptr<StoreObject>> objects) const {
    std::vector<FetchedResultsSection> sections;
    if (sectionNameKeyPath_.empty()) {
        // An empty result gives no section at all, rather than one section without rows.
        if (!objects.empty()) sections.push_back(FetchedResultsSection{"", std::move(objects)});
        return sections;
    }
    const EntityDescription* entity = context_->model().entity(request_.entityName);
    std::optional<std::size_t> key = entity ? entity->indexOf(sectionNameKeyPath_) : std::nullopt;
    // Grouping below looks only at the last section, so equal values must already stand together.
    // Keys in the order A, B, A would make three sections, two of them named A, and matching by
    // name would then be ambiguous.
    if (!key || request_.sortDescriptors.empty() || request_.sortDescriptors.front().key != sectionNameKeyPath_)
        return storeError(
            StoreErrorCode::InvalidFetch,
            "sections by \"" + sectionNameKeyPath_ + "\" need it as the entity's attribute and the first sort key");
    for (auto& object : objects) {
        std::string name = sectionName(object->valueAt(*key));
        if (sections.empty() || sections.back().name != name) sections.push_back(FetchedResultsSection{name, {}});
        sections.back().objects.push_back(std::move(object));
    }
    return sections;
}

Result<void> FetchedResultsController::performFetch() {
    auto objects = context_->fetch(request_);
    if (!objects) return objects.error();
    // The list is passed as a copy, because sectioned moves the objects out of its argument while
    // the original is still needed for fetchedObjects_.
    auto sections = sectioned(objects.value());
    if (!sections) return sections.error();
    // Members are written only after both steps succeeded, so a failed fetch leaves the earlier
    // result standing.
    fetchedObjects_ = std::move(objects).value();
    sections_ = std::move(sections).value();
    // The observer holds the controller weakly, so following the context does not keep the
    // controller alive.
    saves_ = context_->addSaveObserver([weak = weakFromThis<FetchedResultsController>()](const StoreChanges& changes) {
        if (auto self = weak.lock()) self->contextDidChange(changes);
    });
    return {};
}

std::shared_ptr<StoreObject> FetchedResultsController::objectAtIndexPath(IndexPath indexPath) const {
    if (indexPath.section >= sections_.size()) return nullptr;
    const auto& objects = sections_[indexPath.section].objects;
    return indexPath.row < objects.size() ? objects[indexPath.row] : nullptr;
}

std::optional<IndexPath> FetchedResultsController::indexPathForObject(const StoreObject& object) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& objects = sections_[s].objects;
        for (std::size_t r = 0; r < objects.size(); ++r) {
            // Compares addresses, so a different object standing for the same record is not found.
            if (objects[r].get() == &object) return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

void FetchedResultsController::processPendingChanges() { contextDidChange(context_->pendingChanges()); }

void FetchedResultsController::contextDidChange(const StoreChanges& changes) {
    if (!changes.touches(request_.entityName)) return;
    auto fetched = context_->fetch(request_);
    if (!fetched) {
        logError("store", "results of " + request_.entityName + " not refreshed: " + fetched.error().description());
        return;
    }
    auto sectionedResult = sectioned(fetched.value());
    if (!sectionedResult) return;  // the same request sectioned before; cannot fail now
    // The old sections stay alive to the end of the method: oldPaths keys on their objects, and
    // section deletions hand them to the delegate.
    std::vector<FetchedResultsSection> oldSections = std::move(sections_);
    sections_ = std::move(sectionedResult).value();
    fetchedObjects_ = std::move(fetched).value();

    PathMap oldPaths = pathsOf(oldSections), newPaths = pathsOf(sections_);
    const EntityDescription& entity = *context_->model().entity(request_.entityName);
    std::unordered_set<std::size_t> orderKeys;
    // The dereference needs every sort key to be an attribute of the entity.
    for (const auto& sort : request_.sortDescriptors) orderKeys.insert(*entity.indexOf(sort.key));
    std::unordered_map<const StoreObject*, bool> updatedOrderKeys;  // updated → an order key changed
    for (std::size_t i = 0; i < changes.updated.size(); ++i) {
        // updatedAttributes runs parallel to updated: entry i lists the attribute indexes that
        // changed in object i.
        const auto& indexes = changes.updatedAttributes[i];
        updatedOrderKeys[changes.updated[i].get()] =
            std::any_of(indexes.begin(), indexes.end(), [&](std::size_t a) { return orderKeys.count(a) > 0; });
    }

    std::vector<ObjectChange> deletes, inserts, moves, updates, reordered;
    for (const auto& section : oldSections) {
        for (const auto& object : section.objects) {
            // An object also counts as deleted when it still exists but no longer falls within the
            // request's filter or window; inserts work the same way round.
            if (!newPaths.count(object.get())) deletes.push_back({object, oldPaths[object.get()], std::nullopt});
        }
    }
    for (const auto& section : sections_) {
        for (const auto& object : section.objects) {
            IndexPath newPath = newPaths[object.get()];
            auto old = oldPaths.find(object.get());
            if (old == oldPaths.end()) {
                inserts.push_back({object, std::nullopt, newPath});
                continue;
            }
            auto updated = updatedOrderKeys.find(object.get());
            // A row that only shifted is not reported. When a new object lands at row 0, the old
            // row 0 becomes row 1, which follows from the insertion itself.
            if (updated == updatedOrderKeys.end()) continue;
            ObjectChange change{object, old->second, newPath};
            // A row that changed section moves even when its new path reads like the old
            // one: the section it left may be gone and another stand at its index.
            const bool changedSection = oldSections[old->second.section].name != sections_[newPath.section].name;
            // With no sort key changed this is a plain update, even if rows above shifted its
            // path. With one changed, a new path or section makes it a move, and an unchanged path
            // is held in reordered until the order check below.
            if (!updated->second)
                updates.push_back(change);
            else if (old->second != newPath || changedSection)
                moves.push_back(change);
            else
                reordered.push_back(change);
        }
    }

    // Objects left in place must keep their order, or the table's batch would not give
    // the new layout. A re-sorted object that landed on its old path may still have
    // passed a neighbour: then it moves too.
    auto keptOrderHolds = [&] {
        std::unordered_set<const StoreObject*> moved;
        for (const auto& m : moves) moved.insert(m.object.get());
        auto kept = [&](const std::vector<FetchedResultsSection>& sections, const PathMap& other) {
            std::vector<const StoreObject*> order;
            for (const auto& section : sections) {
                for (const auto& object : section.objects) {
                    if (other.count(object.get()) && !moved.count(object.get())) order.push_back(object.get());
                }
            }
            return order;
        };
        return kept(oldSections, newPaths) == kept(sections_, oldPaths);
    };
    if (!keptOrderHolds()) {
        moves.insert(moves.end(), reordered.begin(), reordered.end());
        reordered.clear();
    } else {
        // The order held without them, so the re-sorted objects that kept their path need only a
        // reload.
        updates.insert(updates.end(), reordered.begin(), reordered.end());
    }
    // Rows another context changed in the file are re-read without being ours to report;
    // should they have changed places, every remaining row moves, which is always sound.
    if (!keptOrderHolds()) {
        // Both lists are rebuilt from nothing so that no row is reported twice, once here and once
        // from the earlier sorting into kinds.
        moves.clear();
        updates.clear();
        for (const auto& section : sections_) {
            for (const auto& object : section.objects) {
                auto old = oldPaths.find(object.get());
                if (old != oldPaths.end()) moves.push_back({object, old->second, newPaths[object.get()]});
            }
        }
    }

    // Sections A, B becoming B, C give a deletion at old index 0 and an insertion at new index 1.
    // B is not reported, although its index went from 1 to 0.
    std::vector<std::size_t> sectionDeletes, sectionInserts;
    auto named = [](const std::vector<FetchedResultsSection>& sections, const std::string& name) {
        return std::any_of(sections.begin(), sections.end(), [&](const auto& s) { return s.name == name; });
    };
    for (std::size_t i = 0; i < oldSections.size(); ++i) {
        if (!named(sections_, oldSections[i].name)) sectionDeletes.push_back(i);
    }
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (!named(oldSections, sections_[i].name)) sectionInserts.push_back(i);
    }

    auto delegate = delegate_.lock();
    if (!delegate) return;
    // With nothing to tell, the delegate does not get even the will-change and did-change pair.
    if (deletes.empty() && inserts.empty() && moves.empty() && updates.empty() && sectionDeletes.empty() &&
        sectionInserts.empty())
        return;
    auto self = sharedFromThis<FetchedResultsController>();  // the delegate may let go of us
    auto byOld = [](const ObjectChange& a, const ObjectChange& b) { return *a.oldPath < *b.oldPath; };
    auto byNew = [](const ObjectChange& a, const ObjectChange& b) { return *a.newPath < *b.newPath; };
    // The swapped arguments sort in descending order: of deleted rows 1 and 3, row 3 is told
    // first, so its removal leaves index 1 valid.
    std::sort(deletes.begin(), deletes.end(), [&](const auto& a, const auto& b) { return byOld(b, a); });
    std::sort(inserts.begin(), inserts.end(), byNew);
    std::sort(moves.begin(), moves.end(), byNew);
    std::sort(updates.begin(), updates.end(), byOld);

    delegate->controllerWillChangeContent(*this);
    for (const auto& d : deletes)
        delegate->didChangeObject(*this, d.object, d.oldPath, FetchedResultsChangeType::Delete, std::nullopt);
    // The indexes were collected in ascending order, so walking backwards gives last first. The
    // section comes from oldSections because sections_ no longer has it.
    for (auto i = sectionDeletes.rbegin(); i != sectionDeletes.rend(); ++i)
        delegate->didChangeSection(*this, oldSections[*i], *i, FetchedResultsChangeType::Delete);
    for (auto i : sectionInserts) delegate->didChangeSection(*this, sections_[i], i, FetchedResultsChangeType::Insert);
    for (const auto& n : inserts)
        delegate->didChangeObject(*this, n.object, std::nullopt, FetchedResultsChangeType::Insert, n.newPath);
    // Moves and updates follow all structural changes, and their old paths still refer to the
    // layout before the batch.
    for (const auto& m : moves)
        delegate->didChangeObject(*this, m.object, m.oldPath, FetchedResultsChangeType::Move, m.newPath);
    for (const auto& u : updates)
        delegate->didChangeObject(*this, u.object, u.oldPath, FetchedResultsChangeType::Update, u.newPath);
    delegate->controllerDidChangeContent(*this);
}

}  // namespace platform
