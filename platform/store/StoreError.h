#pragma once
// Errors of the object stores (domain "Store"). Failures of the engine underneath keep
// their own domain ("SQLite") unless the store gives them a meaning of its own.

#include <string>

#include "platform/foundation/Error.h"

namespace platform {

enum class StoreErrorCode {
    InvalidModel = 1,       // a name or a default value the model cannot take
    UnknownEntity = 2,      // a fetch or an insert names an entity the model lacks
    UnknownAttribute = 3,   // a predicate or a sort names an attribute the entity lacks
    NotAStore = 4,          // the file is not a database, or is damaged
    IncompatibleModel = 5,  // the file was written by another model (or version of it)
    InvalidFetch = 6,       // a fetch the results controller cannot section
    Storage = 7,            // reading or writing the file failed
};

inline constexpr const char* kStoreErrorDomain = "Store";

inline Error storeError(StoreErrorCode code, std::string message) {
    return Error{kStoreErrorDomain, static_cast<std::int64_t>(code), std::move(message)};
}

}  // namespace platform
