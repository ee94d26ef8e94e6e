#pragma once
// Property lists (XML or binary) to and from Value.
//
// A property list holds dictionaries, arrays, texts, integers, reals, bools, dates and
// data. It has no null and no objects: writing leaves those out of dictionaries and arrays
// (representable() shows what will be kept), and a top-level value of those kinds is an
// error. Dictionaries keep their order. Binary lists keep dates to the microsecond; the
// XML form writes whole seconds. Reading detects the format; a body that is neither
// form, or nests deeper than 512 containers, is an error, never a crash. A keyed-archive reference (UID) reads as the XML
// form writes it, a dictionary {"CF$UID": n}, and such a dictionary writes as a UID.

#include <filesystem>
#include <sys/types.h>

#include "platform/foundation/Error.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Value.h"

namespace platform {

class PropertyList {
public:
    enum class Format { Xml, Binary };

    static Result<Value> read(const Bytes& bytes);
    static Result<Value> read(std::string_view bytes);
    static Result<Bytes> write(const Value& value, Format format);

    // The value as a property list will keep it: null, nil and objects left out of every
    // dictionary and array; nil when the value itself cannot be kept.
    static Value representable(const Value& value);

    static Result<Value> readFile(const std::filesystem::path& path);
    // Atomic replace of the file (FileSystem::replaceAtomically) with the given mode.
    static Result<void> writeFile(const std::filesystem::path& path, const Value& value, Format format = Format::Binary,
                                  mode_t mode = FileSystem::kPrivateFileMode);
};

}  // namespace platform
