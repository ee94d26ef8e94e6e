/*
 * Checks the sort keys against the entity's attributes in order and stops at the first unknown
 * one, which the error names; an empty list passes.
 */
#include "platform/store/FetchRequest.h"

#include "platform/store/StoreError.h"
#include "platform/store/StoreModel.h"

namespace platform {

Result<void> checkSortKeys(const EntityDescription& entity, const std::vector<SortDescriptor>& sorts) {
    for (const auto& sort : sorts) {
        if (!entity.indexOf(sort.key))
            return storeError(StoreErrorCode::UnknownAttribute,
                              "entity " + entity.name() + " has no attribute \"" + sort.key + "\" to sort by");
    }
    return {};
}

}  // namespace platform
