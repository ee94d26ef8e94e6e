#pragma once
// The one sectioned view of the download database's rows that the download queue and the
// offline list read: every DownloadItem row, sorted by "status" descending and then by
// "date" descending, one section per status text. So the unfinished section ("未完成")
// always comes before the finished one ("已完成"), and each lists its newest row first.
// It follows the application delegate's main context from its creation on. Main thread.

#include <memory>

#include "platform/foundation/Object.h"
#include "platform/store/FetchedResultsController.h"
#include "platform/store/StoreContext.h"

namespace tavo {

class VbFetchedResultsController : public platform::Object {
    TAVO_OBJECT(VbFetchedResultsController, platform::Object)
public:
    static std::shared_ptr<VbFetchedResultsController> sharedInstance();
    VbFetchedResultsController();

    // Made (and fetched) on first access; null only when the store could not be opened.
    const std::shared_ptr<platform::FetchedResultsController>& fetchedResultsController();
    const std::shared_ptr<platform::StoreContext>& managedObjectContext() const { return managedObjectContext_; }
    // Fetches again. A failed fetch is logged and leaves the view empty; the process goes on.
    void initFetchedResultsController();
    // When the store could not be opened (a full disk at launch), asks the application
    // delegate to open it again and, once it opens, makes the view. The view, or null.
    const std::shared_ptr<platform::FetchedResultsController>& reopen();

private:
    std::shared_ptr<platform::StoreContext> managedObjectContext_;                  // the application delegate's
    std::shared_ptr<platform::FetchedResultsController> fetchedResultsController_;  // owned
};

}  // namespace tavo
