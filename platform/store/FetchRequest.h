#pragma once
// What a fetch asks for: one entity, a filter, an order and a window.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/store/Predicate.h"

namespace platform {

struct SortDescriptor {
    std::string key;  // an attribute of the fetched entity
    bool ascending = true;
};

struct FetchRequest {
    std::string entityName;
    Predicate predicate;  // matches everything unless set
    // Applied in order; rows that compare equal on every key come in the order they were
    // first saved, so an order is always complete and the same on every fetch.
    std::vector<SortDescriptor> sortDescriptors;
    std::size_t fetchLimit = 0;  // 0: no limit
    std::size_t fetchOffset = 0;
};

// An Error when a sort key is not an attribute of `entity`.
Result<void> checkSortKeys(const EntityDescription& entity, const std::vector<SortDescriptor>& sorts);

}  // namespace platform
