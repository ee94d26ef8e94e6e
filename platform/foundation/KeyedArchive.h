#pragma once
// Keyed archives of Values, in the platform's layout on a binary property list:
//
//   {"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {<root key>: UID},
//    "$objects": ["$null", ...]}
//
// Texts, integers, reals and bools stand in "$objects" as plain list values; dictionaries
// (NS.keys, NS.objects), arrays (NS.objects), dates (NS.time, seconds since 2001), data
// (NS.data) and null (NSNull) are records whose "$class" names a shared class record
// ("$classname", "$classes"). References are UIDs into "$objects"; UID 0 is "$null", nil.
// Equal texts are stored once. So null, bools, 64-bit integers and reals keep their kinds
// through a round trip, and the insertion order of dictionaries is kept.
//
// Unarchiving checks every reference: anything corrupt, truncated, cyclic or of an unknown
// class gives an error, never a crash. Shared objects decode once and stay shared in the
// Value; an archive of a few KB whose shared objects would expand to more than 4,000,000
// objects or 256 MB of texts and data is refused, as the binary property list reader
// refuses such a list, before anything walks the value. Reading also takes the plain forms other archivers
// write (data as a list value, NS.string texts, mutable class names).

#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class KeyedArchive {
public:
    static constexpr std::string_view kRootKey = "root";

    // Objects cannot be archived and are stored as nil (left out of their container).
    static Result<Bytes> archive(const Value& value, std::string_view rootKey = kRootKey);
    static Result<Value> unarchive(const Bytes& bytes, std::string_view rootKey = kRootKey);
    static Result<Value> unarchive(std::string_view bytes, std::string_view rootKey = kRootKey);
};

}  // namespace platform
