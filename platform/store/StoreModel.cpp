/*
 * Checks and builds the description of a store's entities, and holds the rules by which attribute
 * values are converted, tested and ordered. StoreModel::make rejects bad names, duplicates and
 * defaults before the constructor derives a hash from the entities and their attributes. Each
 * EntityDescription builds a small hash table once, which indexOf then uses to turn a name into a
 * position. The value functions form a second group: attributeValue converts leniently,
 * isAttributeValue accepts only what already fits, attributeValueFromStorage handles what the file
 * returns, and compareAttributeValues follows SQLite's ordering.
 */
#include "platform/store/StoreModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/store/StoreError.h"

namespace platform {

namespace {

constexpr std::size_t kMaximumNameLength = 64;

// Accepts ASCII letters, digits and underscores with a letter first, whatever the locale:
// "track_2" passes, while "_id" and "2nd" do not.
bool isPlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > kMaximumNameLength) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// Values out of range stop at the nearest limit instead of wrapping: 40000 as Integer16 becomes
// 32767, not -25536.
std::int64_t clampedInteger(std::int64_t value, AttributeType type) {
    switch (type) {
        case AttributeType::Integer16:
            return std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
        case AttributeType::Integer32:
            return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max());
        default: return value;
    }
}

// SQLite's order of storage classes: NULL, numbers, texts, blobs.
int storageClassRank(const Value& value) {
    if (value.isNilOrNull()) return 0;
    // Dates are stored as REAL, so they rank and compare among the numbers.
    if (value.isNumber() || value.isDate()) return 1;
    if (value.isText()) return 2;
    return 3;
}

// Attribute names are short identifiers that mostly differ in length or at their ends;
// the few that collide are told apart by the comparison after.
std::size_t nameHash(std::string_view name) {
    // An empty name has no first or last byte to read.
    if (name.empty()) return 0;
    auto byte = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(name[at])); };
    // Callers keep only the low bits. For "id" these end in binary 1110, so in a table of 4 slots
    // it starts at slot 2.
    return name.size() * 0x9e3779b1u ^ byte(0) << 3 ^ byte(name.size() - 1) << 7 ^ byte(name.size() / 2);
}

// A NaN difference, such as that of two equal infinities, gives 0.
int sign(double difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

}  // namespace

// These words go into the model's version hash, so changing one changes the hash of every model
// that uses the type.
std::string_view attributeTypeName(AttributeType type) {
    switch (type) {
        case AttributeType::Text: return "text";
        case AttributeType::Integer16: return "int16";
        case AttributeType::Integer32: return "int32";
        case AttributeType::Integer64: return "int64";
        case AttributeType::Real: return "real";
        case AttributeType::Bool: return "bool";
        case AttributeType::Date: return "date";
        case AttributeType::Data: return "data";
    }
    return "text";
}

EntityDescription::EntityDescription(std::string name, std::vector<AttributeDescription> attributes)
    : name_(std::move(name)), attributes_(std::move(attributes)) {
    // The size is a power of two, so a mask can replace the remainder, and at least twice the
    // number of attributes: 5 attributes need 10 and get 16 slots. The free slots guarantee that a
    // probe ends.
    std::size_t size = 4;
    while (size < 2 * attributes_.size()) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        // A name given twice (a model that will not validate) is found at its first place.
        for (std::size_t slot = nameHash(attributes_[i].name) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            if (slots_[slot] == 0) {
                // Slots hold the index plus one, because 0 marks a free slot.
                slots_[slot] = static_cast<std::uint32_t>(i + 1);
                break;
            }
            if (attributes_[slots_[slot] - 1].name == attributes_[i].name) break;
        }
    }
}

std::optional<std::size_t> EntityDescription::indexOf(std::string_view attributeName) const {
    const std::size_t mask = slots_.size() - 1;
    // Probes from the name's home slot, wrapping at the end. Entries are never removed, so the
    // first free slot proves the name is absent. The comparison is case-sensitive.
    for (std::size_t slot = nameHash(attributeName) & mask; slots_[slot]; slot = (slot + 1) & mask) {
        const std::size_t index = slots_[slot] - 1;
        if (attributes_[index].name == attributeName) return index;
    }
    return std::nullopt;
}

Result<std::shared_ptr<const StoreModel>> StoreModel::make(std::string name, std::vector<EntityDescription> entities) {
    // Reads `name` by reference, so it may be called only before the name is moved into the model
    // at the end.
    auto invalid = [&](std::string message) {
        return storeError(StoreErrorCode::InvalidModel, "model " + name + ": " + message);
    };
    if (!isPlainIdentifier(name)) return invalid("the model's name is not a plain identifier");
    std::vector<std::string> entityNames;
    for (const auto& entity : entities) {
        if (!isPlainIdentifier(entity.name()))
            return invalid("entity name \"" + entity.name() + "\" is not a plain identifier");
        // Duplicates are sought in lower case because SQLite ignores case in table and column
        // names: "Track" and "track" would clash.
        entityNames.push_back(lowercased(entity.name()));
        std::vector<std::string> attributeNames;
        for (const auto& attribute : entity.attributes()) {
            if (!isPlainIdentifier(attribute.name))
                return invalid("attribute name \"" + attribute.name + "\" of " + entity.name() +
                               " is not a plain identifier");
            attributeNames.push_back(lowercased(attribute.name));
            // A default need not have the attribute's exact type, only convert to it: a number
            // will do for a text attribute, a date will not. An explicit null is refused, since it
            // converts to nil.
            if (!attribute.defaultValue.isNil() && attributeValue(attribute.type, attribute.defaultValue).isNil())
                return invalid("the default of " + entity.name() + "." + attribute.name + " is not a " +
                               std::string(attributeTypeName(attribute.type)));
        }
        // Sorting puts equal names side by side, where one pass finds them. The sorted list is a
        // copy; the attributes keep their declared order.
        std::sort(attributeNames.begin(), attributeNames.end());
        if (std::adjacent_find(attributeNames.begin(), attributeNames.end()) != attributeNames.end())
            return invalid("entity " + entity.name() + " names an attribute twice");
    }
    std::sort(entityNames.begin(), entityNames.end());
    if (std::adjacent_find(entityNames.begin(), entityNames.end()) != entityNames.end())
        return invalid("an entity is declared twice");
    return std::shared_ptr<const StoreModel>(new StoreModel(std::move(name), std::move(entities)));
}

StoreModel::StoreModel(std::string name, std::vector<EntityDescription> entities)
    : name_(std::move(name)), entities_(std::move(entities)) {
    // The hashed text looks like "Track(title:text,plays:int32,);". Order, names and types all
    // count, so swapping two attributes gives another hash, while the model's name and the
    // defaults have no influence.
    std::string description;
    for (const auto& entity : entities_) {
        description += entity.name() + "(";
        for (const auto& attribute : entity.attributes())
            description += attribute.name + ":" + std::string(attributeTypeName(attribute.type)) + ",";
        description += ");";
    }
    versionHash_ = md5Hex(description);
}

// The pointer leads into this model and is valid only as long as the model lives. An unknown name
// gives nullptr.
const EntityDescription* StoreModel::entity(std::string_view entityName) const {
    for (const auto& entity : entities_) {
        if (entity.name() == entityName) return &entity;
    }
    return nullptr;
}

// Converts where the type allows it and gives nil otherwise, so a caller that must tell a failed
// conversion from an absent value has to look at the input as well.
Value attributeValue(AttributeType type, Value value) {
    if (value.isNilOrNull()) return Value();
    switch (type) {
        case AttributeType::Text:
            if (value.isText()) return value;
            if (value.isNumber()) return Value(value.stringValue());
            return Value();
        case AttributeType::Integer16:
        case AttributeType::Integer32:
        case AttributeType::Integer64:
            if (!value.isNumber() && !value.isText()) return Value();
            return Value(static_cast<long long>(clampedInteger(value.integerValue(), type)));
        case AttributeType::Real:
            if (!value.isNumber() && !value.isText()) return Value();
            return Value(value.doubleValue());
        case AttributeType::Bool:
            if (!value.isNumber() && !value.isText()) return Value();
            return Value(value.boolValue());
        // Dates and data are taken only as they are; a number is not read as a date here.
        case AttributeType::Date: return value.isDate() ? value : Value();
        case AttributeType::Data: return value.isData() ? value : Value();
    }
    return Value();
}

// Tests without converting. Nil fits every type, as it stands for an absent value.
bool isAttributeValue(AttributeType type, const Value& value) {
    if (value.isNil()) return true;
    switch (type) {
        case AttributeType::Text: return value.isText();
        case AttributeType::Integer16:
        case AttributeType::Integer32:
        case AttributeType::Integer64:
            // The value must survive clamping unchanged: for Integer16, 40000 would become 32767
            // and is refused. Unsigned integers are refused whatever their size.
            return value.isInteger() && !value.isUnsigned() &&
                   clampedInteger(value.integerValue(), type) == value.integerValue();
        case AttributeType::Real: return value.isReal();
        case AttributeType::Bool: return value.isBool();
        case AttributeType::Date: return value.isDate();
        case AttributeType::Data: return value.isData();
    }
    return false;
}

Value attributeValueFromStorage(AttributeType type, Value stored) {
    if (stored.isNilOrNull()) return Value();
    // A date comes back from the file as plain seconds, which attributeValue would turn into nil,
    // so it is rebuilt first: 0 becomes the start of 1970.
    if (type == AttributeType::Date) return Value(Date{stored.doubleValue()});
    return attributeValue(type, std::move(stored));
}

// Gives -1, 0 or 1. Values of different classes are ordered by class alone, so nil comes before
// every number and a number before every text.
int compareAttributeValues(const Value& a, const Value& b) {
    int rankA = storageClassRank(a), rankB = storageClassRank(b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    switch (rankA) {
        case 0: return 0;
        case 1: {
            auto number = [](const Value& v) { return v.isDate() ? v.date().timeIntervalSince1970 : v.doubleValue(); };
            // Two integers are compared as integers, because a double cannot tell 9007199254740992
            // from 9007199254740993.
            if (a.isInteger() && b.isInteger()) {
                auto x = a.integerValue(), y = b.integerValue();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            return sign(number(a) - number(b));
        }
        case 2: {
            // Texts compare by bytes, without locale or case folding, so "Z" comes before "a".
            int order = a.text().compare(b.text());
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        default: {
            const Bytes& x = a.data();
            const Bytes& y = b.data();
            std::size_t common = std::min(x.size(), y.size());
            // memcmp is skipped when either side is empty, as its data pointer may then be null.
            // If the common part is equal the shorter one comes first: bytes 1 2 before 1 2 0.
            int order = common ? std::memcmp(x.data(), y.data(), common) : 0;
            if (order == 0) return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
            return order < 0 ? -1 : 1;
        }
    }
}

}  // namespace platform
