#pragma once
// The model of an object store, declared in code: named entities, each with typed
// attributes and optional default values.
//
// Names are the only program text that reaches SQL statements (as quoted table and column
// names), so the model admits only plain identifiers: a letter, then letters, digits or
// "_", at most 64 characters, unique within their scope (an entity's attributes; the
// model's entities; case-insensitively, as SQLite compares names). The model's version
// hash covers entity and attribute names and types (not defaults): a store file keeps the
// hash it was written with, and a file with another hash is not opened by this model.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

enum class AttributeType { Text, Integer16, Integer32, Integer64, Real, Bool, Date, Data };

std::string_view attributeTypeName(AttributeType type);

struct AttributeDescription {
    AttributeDescription(std::string name, AttributeType type, Value defaultValue = {})
        : name(std::move(name)), type(type), defaultValue(std::move(defaultValue)) {}

    std::string name;
    AttributeType type;
    Value defaultValue;  // nil when the attribute starts absent
};

class EntityDescription {
public:
    EntityDescription(std::string name, std::vector<AttributeDescription> attributes);

    const std::string& name() const { return name_; }
    const std::vector<AttributeDescription>& attributes() const { return attributes_; }
    // Index of the attribute with that exact name.
    std::optional<std::size_t> indexOf(std::string_view attributeName) const;
    const AttributeDescription& attribute(std::size_t index) const { return attributes_[index]; }

private:
    std::string name_;
    std::vector<AttributeDescription> attributes_;
    // Every value set or read by name looks its attribute up: open addressing over
    // attribute positions + 1 (0 is a free slot), at most half full.
    std::vector<std::uint32_t> slots_;
};

class StoreModel {
public:
    // A validated model, or an Error naming the first name or default it cannot take.
    static Result<std::shared_ptr<const StoreModel>> make(std::string name, std::vector<EntityDescription> entities);

    const std::string& name() const { return name_; }
    const std::vector<EntityDescription>& entities() const { return entities_; }
    const EntityDescription* entity(std::string_view entityName) const;
    const std::string& versionHash() const { return versionHash_; }

private:
    StoreModel(std::string name, std::vector<EntityDescription> entities);

    std::string name_;
    std::vector<EntityDescription> entities_;
    std::string versionHash_;
};

// The value an attribute of `type` holds for `value`: texts stay texts and numbers become
// their decimal text; integers are clamped to their width; bools are 0 or 1 as numbers;
// dates and data are taken only as they are. Nil for nil, null or a value of no meaning
// for the type (an array for a date).
Value attributeValue(AttributeType type, Value value);
// True when attributeValue(type, value) would give `value` itself, so a setter can keep it
// as it is.
bool isAttributeValue(AttributeType type, const Value& value);
// The attribute value of a value read back from the file (dates are stored as reals).
Value attributeValueFromStorage(AttributeType type, Value stored);
// Orders two values of one attribute as SQLite orders what the store wrote: absent
// first, numbers and dates by value, texts and data by their bytes.
int compareAttributeValues(const Value& a, const Value& b);

}  // namespace platform
