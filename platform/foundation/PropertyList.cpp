/*
 * Picks the binary or XML codec for a property list and joins it to the file system. Reading lets
 * the bytes decide the form, while writing is told it by the caller. The file methods chain a file
 * step and a codec step and return the first error, so a value that fails to encode leaves the
 * target file untouched.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPlist.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/XmlPlist.h"

namespace platform {

Result<Value> PropertyList::read(std::string_view bytes) {
    if (binaryplist::isBinary(bytes)) return binaryplist::read(bytes);
    return xmlplist::read(bytes);
}

Result<Value> PropertyList::read(const Bytes& bytes) {
    return read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<Bytes> PropertyList::write(const Value& value, Format format) {
    if (format == Format::Binary) return binaryplist::write(value);
    return xmlplist::write(value);
}

// Works depth first, and a nil result tells the container above to drop the item: {"a": null, "b":
// [null, 1]} becomes {"b": [1]}. A container whose items all go stays as an empty one, since only
// its contents are filtered.
Value PropertyList::representable(const Value& value) {
    switch (value.type()) {
        case Value::Type::Nil:
        case Value::Type::Null:
        case Value::Type::Object: return Value();
        case Value::Type::Array: {
            Array kept;
            kept.reserve(value.array().size());
            for (const Value& item : value.array())
                if (Value v = representable(item); !v.isNil()) kept.push_back(std::move(v));
            return Value(std::move(kept));
        }
        case Value::Type::Dictionary: {
            Dictionary kept;
            kept.reserve(value.dictionary().size());
            for (const auto& [key, item] : value.dictionary())
                if (Value v = representable(item); !v.isNil()) kept.appendUnchecked(key, std::move(v));
            return Value(std::move(kept));
        }
        default: return value;
    }
}

Result<Value> PropertyList::readFile(const std::filesystem::path& path) {
    auto bytes = FileSystem::readFile(path);
    if (!bytes) return bytes.error();
    return read(*bytes);
}

Result<void> PropertyList::writeFile(const std::filesystem::path& path, const Value& value, Format format,
                                     mode_t mode) {
    auto bytes = write(value, format);
    if (!bytes) return bytes.error();
    return FileSystem::replaceAtomically(path, *bytes, mode);
}

}  // namespace platform
