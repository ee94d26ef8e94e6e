#pragma once
// Writes rows of the download database: a new row from a record, a batch of migrated
// records kept all or none, and a state with what follows it.

#include <functional>
#include <memory>
#include <vector>

#include "app/records/DownloadItem.h"
#include "platform/foundation/Error.h"
#include "platform/store/StoreContext.h"
#include "platform/store/StoreObject.h"

namespace tavo {

class DownloadRowWriter {
public:
    using Row = std::shared_ptr<platform::StoreObject>;
    using IsStored = std::function<bool(const DownloadItem&)>;
    // The log area and error domain of the download queue.
    static constexpr const char* kLogArea = "downloads";

    // The new row, in the context, stamped now; null (logged) when none can be made.
    // `idsAsText` stores the ids as text, as the player pages' records are kept.
    static Row insertRow(platform::StoreContext& context, const DownloadItem& item, std::int32_t state, bool idsAsText);
    // A row for each record whose id is neither stored nor earlier in the list, in one
    // save: either every new row is stored or none stays and the error is the answer.
    static platform::Result<void> insertAll(platform::StoreContext& context,
                                            const std::vector<const DownloadItem*>& items, const IsStored& isStored);
    // `status` and `date` follow a new state 2.
    static void writeState(platform::StoreObject& row, std::int32_t state);
};

}  // namespace tavo
