/*
 * Keeps one sorted view over a store that is opened on demand. Reading goes from the stack's
 * context to the fetched-results controller built on it, saving goes to that same context, and
 * failures of either, or of opening the store, end in logError.
 */
#include "app/services/SortedStore.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace tavo {

// entityName_ is declared before stack_ and so is initialised first: the name is read before the
// entity is moved away.
SortedStore::SortedStore(std::string modelName, platform::EntityDescription entity, std::string sortKey,
                         std::string logArea, std::string logName)
    : entityName_(entity.name()),
      sortKey_(std::move(sortKey)),
      logArea_(std::move(logArea)),
      logName_(std::move(logName)),
      stack_(
          std::move(modelName), {std::move(entity)}, [] { return platform::paths::documents(); },
          [this](std::string_view step, const platform::Error& error) { logError(step, error); }) {}

std::shared_ptr<platform::FetchedResultsController> SortedStore::fetchedResultsController() {
    if (!fetchedResultsController_) {
        auto context = this->context();
        // Nothing is remembered on this path, so the next call asks the stack for a context again.
        if (!context) return nullptr;
        platform::FetchRequest request;
        request.entityName = entityName_;
        // false asks for descending order, which puts the latest date at the top.
        request.sortDescriptors = {{sortKey_, false}};
        fetchedResultsController_ = platform::make<platform::FetchedResultsController>(std::move(request), context);
    }
    return fetchedResultsController_;
}

bool SortedStore::performFetch() {
    auto controller = fetchedResultsController();
    if (!controller) return false;
    if (auto fetched = controller->performFetch(); !fetched) {
        logError("fetch", fetched.error());
        return false;
    }
    return true;
}

void SortedStore::saveContext() {
    auto context = this->context();
    if (!context || !context->hasChanges()) return;
    // A failed save keeps every change pending, so the next save writes it.
    if (auto saved = context->save(); !saved) logError("save", saved.error());
}

void SortedStore::logError(std::string_view step, const platform::Error& error) const {
    platform::logError(logArea_, logName_ + ": " + std::string(step) + " failed: " + error.domain + " " +
                                     std::to_string(error.code) + ", " + error.message);
}

}  // namespace tavo
