#pragma once
// Inside the foundation layer only: the XML property-list form over libplist nodes. (The
// binary form is read and written directly: BinaryPlist.h.) A node tree is owned by one
// Handle; nodes added to a container belong to it.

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

// A node tree for a value: nil, null and objects are left out of containers (and are an
// error at the top), a dictionary {"CF$UID": n} becomes a UID. Texts and keys must be
// what XML can hold: valid UTF-8 without control characters other than tab and line ends.
Result<Handle> fromValue(const Value& value);
// The node's value; a UID becomes {"CF$UID": n}. Nesting deeper than
// plistguard::kMaxNesting is an error. Containers are walked with iterators: libplist
// finds an item by index from the start.
Result<Value> toValue(plist_t node, int depth = 0);

Result<Handle> parseXml(std::string_view bytes);
Result<Bytes> serializeXml(plist_t root);

}  // namespace platform::plistnode
