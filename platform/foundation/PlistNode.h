#pragma once
// Inside the foundation layer only: libplist nodes for PropertyList and KeyedArchive.
// A node tree is owned by one PlistNode handle; nodes added to a container belong to it.

#include <plist/plist.h>

#include <memory>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/PlistGuard.h"
#include "platform/foundation/Value.h"

namespace platform::plistnode {

struct Free {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Handle = std::unique_ptr<void, Free>;

// Seconds between 1970 and 2001, the property-list dates' reference.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

// A new node for a value; null for nil, null and objects, which a list cannot hold. A
// dictionary {"CF$UID": n} becomes a UID, as toValue() reads one.
plist_t fromValue(const Value& value);
plist_t fromDate(Date date);
Date dateOf(plist_t node);
// The node's value; a UID becomes {"CF$UID": n}. Nesting deeper than
// plistguard::kMaxNesting is an error.
Result<Value> toValue(plist_t node, int depth = 0);
// The text of a string or key node ("" for another kind).
std::string textOf(plist_t node);

Result<Handle> parse(std::string_view bytes);
Result<Bytes> serialize(plist_t root, bool binary);

}  // namespace platform::plistnode
