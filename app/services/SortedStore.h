#pragma once
// One store file of one entity in the documents folder, read newest first: the model, the
// store and the context each made on first use (platform::StoreStack: a file that cannot be
// opened is set aside once), and the one fetched-results controller over the whole entity,
// sorted by a date, newest first. Failures are logged under the store's own name; a failed
// save keeps its changes pending for the next save. The topic-video store and the upload
// store are each one of these. Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/store/FetchedResultsController.h"
#include "platform/store/StoreModel.h"
#include "platform/store/StoreStack.h"

namespace tavo {

class SortedStore {
public:
    // `logName` starts each log line ("Upload store").
    SortedStore(std::string modelName, platform::EntityDescription entity, std::string sortKey, std::string logArea,
                std::string logName);
    SortedStore(const SortedStore&) = delete;  // the store's failure report holds `this`
    SortedStore& operator=(const SortedStore&) = delete;

    // Null when the store cannot be had.
    std::shared_ptr<platform::FetchedResultsController> fetchedResultsController();
    // Fetches again; false (logged) when there is no store or the fetch failed.
    bool performFetch();
    // Saves when the context has changes.
    void saveContext();
    std::shared_ptr<platform::StoreContext> context() { return stack_.context(); }
    std::shared_ptr<const platform::StoreModel> model() { return stack_.model(); }
    std::shared_ptr<platform::PersistentStore> store() { return stack_.store(); }
    void logError(std::string_view step, const platform::Error& error) const;

private:
    std::string entityName_;
    std::string sortKey_;
    std::string logArea_;
    std::string logName_;
    platform::StoreStack stack_;
    std::shared_ptr<platform::FetchedResultsController> fetchedResultsController_;
};

}  // namespace tavo
