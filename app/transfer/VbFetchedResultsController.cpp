/*
 * Builds the download view lazily on a context borrowed from the application delegate. The
 * constructor takes the context, the first access makes the controller and fetches, and later
 * accesses return the same controller. Without a context the accessor gives null until reopen
 * obtains one.
 */
#include "app/transfer/VbFetchedResultsController.h"

#include "app/kit/AppContext.h"
#include "app/records/DownloadItem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<VbFetchedResultsController> VbFetchedResultsController::sharedInstance() {
    return platform::sharedInstance<VbFetchedResultsController>();
}

VbFetchedResultsController::VbFetchedResultsController() {
    if (auto application = AppContext::shared()) managedObjectContext_ = application->managedObjectContext();
}

const std::shared_ptr<platform::FetchedResultsController>& VbFetchedResultsController::fetchedResultsController() {
    TAVO_ASSERT_MAIN_THREAD();
    if (!fetchedResultsController_ && managedObjectContext_) {
        // "status" leads the sort because the sections are cut by it: rows of one status must come
        // out together.
        platform::FetchRequest request{DownloadItem::kClassName, {}, {{"status", false}, {"date", false}}};
        fetchedResultsController_ =
            platform::make<platform::FetchedResultsController>(std::move(request), managedObjectContext_, "status");
        // Runs once per controller: a failed fetch still leaves the controller in place, so later
        // accesses do not fetch again by themselves.
        initFetchedResultsController();
    }
    return fetchedResultsController_;
}

const std::shared_ptr<platform::FetchedResultsController>& VbFetchedResultsController::reopen() {
    // A context already held is kept, so calling this on an open store just returns the view.
    if (!managedObjectContext_)
        if (auto application = AppContext::shared()) managedObjectContext_ = application->reopenManagedObjectContext();
    return fetchedResultsController();
}

void VbFetchedResultsController::initFetchedResultsController() {
    if (!fetchedResultsController_) return;
    if (auto fetched = fetchedResultsController_->performFetch(); !fetched) {
        const auto& failed = fetched.error();
        platform::logError("downloads", "Unresolved error " + failed.domain + " " + std::to_string(failed.code) + ", " +
                                            failed.message);
    }
}

}  // namespace tavo
