#include "platform/store/FetchRequest.h"

#include "platform/store/StoreError.h"
#include "platform/store/StoreModel.h"

namespace platform {

std::optional<Error> checkSortKeys(const EntityDescription& entity, const std::vector<SortDescriptor>& sorts) {
    for (const auto& sort : sorts) {
        if (!entity.indexOf(sort.key))
            return storeError(StoreErrorCode::UnknownAttribute,
                              "entity " + entity.name() + " has no attribute \"" + sort.key + "\" to sort by");
    }
    return std::nullopt;
}

}  // namespace platform
