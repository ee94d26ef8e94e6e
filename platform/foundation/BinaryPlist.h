#pragma once
// Inside the foundation layer only: the binary property-list form, read and written
// directly from and to Values.
//
// "bplist00", the objects, a table of their offsets and a 32-byte trailer (widths of
// offsets and references, object count, top object, table offset). Containers hold
// references (object numbers), a dictionary its keys' then its values'. Reading checks
// every offset and reference and refuses cycles, nesting past plistguard::kMaxNesting and
// lists whose shared objects expand past plistguard's bounds (plistguard::ExpansionCount):
// a tiny hostile list cannot make a huge value. Shared objects stay shared in
// the Value, and the writer stores a shared container once. Dates are 64-bit reals of
// seconds since 2001; integers are 64-bit signed, or unsigned in the 128-bit form.

#include <cstdint>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::binaryplist {

bool isBinary(std::string_view bytes);
Result<Value> read(std::string_view bytes);
// Texts and keys must be valid UTF-8 without NUL (the form's readers stop at one); nil,
// null and objects are left out of containers.
Result<Bytes> write(const Value& value);

}  // namespace platform::binaryplist
