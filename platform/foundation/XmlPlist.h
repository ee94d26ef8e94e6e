#pragma once
// Inside the foundation layer only: the XML property-list form. (The binary form is in
// BinaryPlist.h.) Read and written here rather than through a general XML library so that
// dates keep 64-bit seconds, nesting is bounded without recursion, and what one side
// accepts the other writes.

#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::xmlplist {

// The value of an XML list: a `plist` element holding one value, or a value element on
// its own. Dates are whole seconds in UTC; nesting deeper than plistguard::kMaxNesting,
// unknown elements, texts XML cannot hold and numbers out of 64-bit range are errors.
// `bytesSearched`, when given, receives how many bytes the reader looked at, in searches and
// every other way: a few times the document's size at most, whatever it holds.
Result<Value> read(std::string_view bytes, std::size_t* bytesSearched = nullptr);

// The XML list of a value: nil, null and objects are left out of containers (and are an
// error at the top); a dictionary {"CF$UID": n} is written as that dictionary. Texts and
// keys must be valid UTF-8 without control characters other than tab and line ends;
// dates must fall in the years 1 to 9999 and are written to the second (rounded down).
Result<Bytes> write(const Value& value);

}  // namespace platform::xmlplist
