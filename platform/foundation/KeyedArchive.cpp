/*
 * Flattens a Value into a numbered table of objects that point at each other by UID, and rebuilds
 * a Value from such a table. Writing, an Encoder walks the value depth first and fills the table,
 * which is then wrapped with its header entries and handed to the binary property list writer.
 * Reading, the header is checked first, then a Decoder follows references from the root, keeping
 * its progress per table index. The first error met at any depth ends the decoding and becomes its
 * result.
 */
#include "platform/foundation/KeyedArchive.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/BinaryPlist.h"
#include "platform/foundation/PlistGuard.h"
#include "platform/foundation/PropertyList.h"

namespace platform {
namespace {

constexpr std::int64_t kArchiveVersion = 100000;
constexpr std::string_view kArchiverName = "NSKeyedArchiver";
constexpr std::string_view kUidKey = "CF$UID";

// Code 1 marks input that cannot be read as an archive; a failure to write one has code 2, in
// archive().
Error corrupt(std::string message) { return Error{"archive", 1, "not a keyed archive: " + std::move(message)}; }

// A reference as the property list holds it.
Value uid(std::uint64_t number) {
    return Value(Dictionary{{std::string(kUidKey), Value(static_cast<unsigned long long>(number))}});
}

// Accepts only a dictionary whose single entry is a non-negative integer under the UID key. This
// is also how the decoder tells a reference from a record, so a dictionary with a second entry is
// never a reference.
std::optional<std::uint64_t> uidOf(const Value& value) {
    if (!value.isDictionary() || value.count() != 1) return std::nullopt;
    const Value& number = value[kUidKey];
    if (!number.isInteger() || (!number.isUnsigned() && number.integerValue() < 0)) return std::nullopt;
    return number.unsignedValue();
}

// Builds "$objects": every object gets its index before its parts are encoded, as the
// platform's archiver numbers them. A container shared by several places (as unarchiving
// makes them) is stored once, so an archive read back writes in its own size.
class Encoder {
public:
    // Index 0 is taken at once, so add() never returns it and 0 is free to mean nil, or "not
    // stored yet".
    Encoder() { objects_.push_back(Value("$null")); }

    // Returns the index of the stored value, or 0 when it has to be left out. For {"a": 5} the
    // dictionary reserves 1, the number becomes 2, the key text 3 and the class record 4; slot 1
    // is then filled with keys [UID 3] and objects [UID 2].
    std::uint64_t encode(const Value& value) {
        switch (value.type()) {
            case Value::Type::Nil:
            case Value::Type::Object: return 0;
            case Value::Type::Text: return encodeText(value.text());
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real: return add(value);
            case Value::Type::Null: {
                // One record serves every null of the archive. Its class record is added first, so
                // it stands just before it.
                if (!nullObject_) nullObject_ = add(record("NSNull"));
                return nullObject_;
            }
            case Value::Type::Date: {
                // The slot is reserved before record() runs, as that may append the class record,
                // which would otherwise come ahead of the date.
                std::uint64_t index = reserve();
                Dictionary node = record("NSDate");
                // The archive counts from 2001, the Value from 1970: a date ten seconds into 2001
                // is stored as 10. The decoder adds the same constant back.
                node.set("NS.time", value.date().timeIntervalSince1970 - plistguard::kSecondsFrom1970To2001);
                return fill(index, std::move(node));
            }
            case Value::Type::Data: {
                std::uint64_t index = reserve();
                Dictionary node = record("NSData");
                node.set("NS.data", value);
                return fill(index, std::move(node));
            }
            case Value::Type::Array: {
                // Sharing is recognised by the address of the container's storage, not by
                // equality: two equal arrays held apart are stored twice. The addresses hold good
                // because the value outlives the encoding and is not changed by it.
                auto [shared, isNew] = containers_.try_emplace(&value.array(), 0);
                if (!isNew) return shared->second;
                // The index is stored in the map and copied here, before the items are encoded:
                // nested containers insert into the same map, which may rehash and invalidate
                // `shared`.
                std::uint64_t index = shared->second = reserve();
                Array refs;
                refs.reserve(value.count());
                // An item that encodes to 0 is dropped, so the later ones move up: 1, nil, 2 is
                // stored as two references.
                for (const Value& item : value.array())
                    if (std::uint64_t number = encode(item)) refs.push_back(uid(number));
                Dictionary node = record("NSArray");
                node.set("NS.objects", std::move(refs));
                return fill(index, std::move(node));
            }
            case Value::Type::Dictionary: {
                auto [shared, isNew] = containers_.try_emplace(&value.dictionary(), 0);
                if (!isNew) return shared->second;
                std::uint64_t index = shared->second = reserve();
                Array keys, refs;
                for (const auto& [key, item] : value.dictionary()) {
                    // The item goes before its key, so an entry that is left out adds no unused
                    // key text to the table. Key and reference are then pushed together, which
                    // keeps both lists aligned by position.
                    std::uint64_t number = encode(item);
                    if (!number) continue;
                    keys.push_back(uid(encodeText(key)));
                    refs.push_back(uid(number));
                }
                Dictionary node = record("NSDictionary");
                node.set("NS.keys", std::move(keys));
                node.set("NS.objects", std::move(refs));
                return fill(index, std::move(node));
            }
        }
        return 0;
    }

    // Moves the table out, so it is the last call on an encoder.
    Array takeObjects() { return std::move(objects_); }

private:
    std::uint64_t add(Value node) {
        objects_.push_back(std::move(node));
        return objects_.size() - 1;
    }
    // Leaves a nil placeholder that fill() must replace. Callers keep the index, not a reference
    // to the slot, since the table may reallocate while parts are added.
    std::uint64_t reserve() { return add(Value()); }
    std::uint64_t fill(std::uint64_t index, Dictionary node) {
        objects_[index] = Value(std::move(node));
        return index;
    }

    // Keys and text values share this map, so a key that equals some text value refers to the same
    // object.
    std::uint64_t encodeText(const std::string& text) {
        auto [it, inserted] = texts_.try_emplace(text, 0);
        if (inserted) it->second = add(Value(text));
        return it->second;
    }

    // A new object record whose "$class" refers to the class's shared record.
    Dictionary record(const std::string& className) {
        // The class record is appended on the first use of its name, so calling record() can
        // itself take an index.
        auto [it, inserted] = classes_.try_emplace(className, 0);
        if (inserted)
            it->second = add(Dictionary{{"$classname", className}, {"$classes", Array{className, "NSObject"}}});
        return Dictionary{{"$class", uid(it->second)}};
    }

    Array objects_;
    std::unordered_map<std::string, std::uint64_t> texts_;
    std::unordered_map<std::string, std::uint64_t> classes_;
    std::unordered_map<const void*, std::uint64_t> containers_;
    std::uint64_t nullObject_ = 0;
};

// Rebuilds one Value from the table, by recursion along the references. The state, the decoded
// value and the expansion count are all kept per table index. The table is borrowed and must
// outlive the decoder.
class Decoder {
public:
    explicit Decoder(const Array& objects)
        : objects_(objects),
          state_(objects.size(), State::Unvisited),
          decoded_(objects.size()),
          expansion_(objects.size()) {}

    // A root reference of UID 0 succeeds and gives nil, which is how an archived nil comes back.
    Result<Value> decodeRoot(const Value& reference) {
        auto number = referenceNumber(reference);
        if (!number) return number.error();
        return decode(*number, 0);
    }

private:
    // Decoding marks the objects on the path from the root to the current one; meeting such an
    // object again means a cycle.
    enum class State : std::uint8_t { Unvisited, Decoding, Done };

    static Result<std::uint64_t> referenceNumber(const Value& reference) {
        if (auto number = uidOf(reference)) return *number;
        return corrupt("a reference is not a UID");
    }

    // A part (item, key or value) of the container `container`, whose expansion counts
    // into the container's.
    Result<Value> decodePart(std::uint64_t container, const Value& reference, int depth) {
        auto number = referenceNumber(reference);
        if (!number) return number.error();
        // The part is decoded first, so its own count is complete when it is added to the
        // container's. It is added for every reference, even to an object decoded earlier: twenty
        // nested arrays that each name the next one twice take twenty records but stand for over a
        // million places.
        auto part = decode(*number, depth + 1);
        if (part && !expansion_.add(container, *number))
            return corrupt("it expands past its bounds through shared objects");
        return part;
    }

    // UID 0 is answered without a look at the table, and the range check must precede any indexing
    // by `number`. The depth limit bounds the recursion.
    Result<Value> decode(std::uint64_t number, int depth) {
        if (number == 0) return Value();
        if (number >= objects_.size()) return corrupt("a reference points past the objects");
        if (depth > plistguard::kMaxNesting) return corrupt("nested too deep");
        if (state_[number] == State::Done) return decoded_[number];  // shared objects decode once
        if (state_[number] == State::Decoding) return corrupt("an object contains itself");
        state_[number] = State::Decoding;
        // Counts the object itself; the size of a text or of data is added where its content is
        // read, and the parts of a container in decodePart().
        expansion_.counted(number);
        auto result = decodeObject(number, depth);
        if (!result) return result;
        state_[number] = State::Done;
        decoded_[number] = *result;
        return result;
    }

    Result<Value> decodeObject(std::uint64_t number, int depth) {
        const Value& node = objects_[number];
        switch (node.type()) {
            case Value::Type::Text: expansion_.counted(number, node.text().size()); return node;
            case Value::Type::Data: expansion_.counted(number, node.data().size()); return node;
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            case Value::Type::Date: return node;
            case Value::Type::Dictionary:
                // A bare reference standing in the table is no object, so it falls through to the
                // refusal.
                if (!uidOf(node)) return decodeRecord(number, node.dictionary(), depth);
                [[fallthrough]];
            default: return corrupt("an object of an unknown kind");
        }
    }

    // Reads the class record straight from the table, as it describes a value and is none itself.
    // Only "$classname" decides; "$classes" is not consulted, so a subclass under another name is
    // refused. Index 0 is refused too, being the nil placeholder.
    Result<Value> decodeRecord(std::uint64_t number, const Dictionary& node, int depth) {
        auto classNumber = uidOf(node.get("$class"));
        if (!classNumber) return corrupt("a record without a class");
        if (*classNumber == 0 || *classNumber >= objects_.size())
            return corrupt("a class reference points past the objects");
        const Value& classRecord = objects_[*classNumber];
        if (!classRecord.isDictionary()) return corrupt("a class record is not a dictionary");
        const Value& nameNode = classRecord["$classname"];
        if (!nameNode.isText()) return corrupt("a class without a name");
        const std::string& name = nameNode.text();

        if (name == "NSDictionary" || name == "NSMutableDictionary") return decodeDictionary(number, node, depth);
        if (name == "NSArray" || name == "NSMutableArray") return decodeArray(number, node, depth);
        if (name == "NSString" || name == "NSMutableString") {
            const Value& text = node.get("NS.string");
            if (!text.isText()) return corrupt("a text record without its text");
            expansion_.counted(number, text.text().size());
            return text;
        }
        if (name == "NSDate") {
            const Value& time = node.get("NS.time");
            // Only a real is taken, the kind the encoder writes; an integer time is refused.
            if (!time.isReal()) return corrupt("a date record without its time");
            return Value(Date{time.doubleValue() + plistguard::kSecondsFrom1970To2001});
        }
        if (name == "NSData" || name == "NSMutableData") {
            const Value& data = node.get("NS.data");
            if (!data.isData()) return corrupt("a data record without its bytes");
            expansion_.counted(number, data.data().size());
            return data;
        }
        // Unlike the nil of UID 0, this null is a value and keeps its place in a container.
        if (name == "NSNull") return Value::null();
        return corrupt("an unknown class " + name);
    }

    Result<Value> decodeArray(std::uint64_t number, const Dictionary& node, int depth) {
        const Value& refs = node.get("NS.objects");
        if (!refs.isArray()) return corrupt("an array record without its objects");
        Array array;
        array.reserve(refs.count());
        for (const Value& reference : refs.array()) {
            auto item = decodePart(number, reference, depth);
            if (!item) return item;
            // References 5, 0, 7 give an array of two items.
            if (!item->isNil()) array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }

    Result<Value> decodeDictionary(std::uint64_t number, const Dictionary& node, int depth) {
        const Value& keys = node.get("NS.keys");
        const Value& refs = node.get("NS.objects");
        if (!keys.isArray() || !refs.isArray()) return corrupt("a dictionary record without its keys or objects");
        // Keys and objects are paired by position, so any difference in length is refused before
        // the loop indexes both.
        if (keys.count() != refs.count()) return corrupt("a dictionary with more keys than objects");
        DictionaryBuilder dict;
        dict.reserve(keys.count());
        for (std::size_t i = 0; i < keys.count(); ++i) {
            auto key = decodePart(number, keys.at(i), depth);
            if (!key) return key;
            // This also refuses a key with UID 0, which decodes to nil.
            if (!key->isText()) return corrupt("a dictionary key is not a text");
            auto item = decodePart(number, refs.at(i), depth);
            if (!item) return item;
            // A null reference leaves the key out, as it leaves an array's item out.
            if (!item->isNil()) dict.add(key->text(), std::move(*item));
        }
        return Value(dict.finish());
    }

    const Array& objects_;
    std::vector<State> state_;
    std::vector<Value> decoded_;
    plistguard::ExpansionCount expansion_;
};

}  // namespace

// The value is encoded before the root is built, since "$top" needs the root's index, and the
// table is taken only after that. A nil value is archived as a reference to UID 0.
Result<Bytes> KeyedArchive::archive(const Value& value, std::string_view rootKey) {
    Encoder encoder;
    std::uint64_t rootNumber = encoder.encode(value);
    Dictionary root{{"$version", Value(static_cast<long long>(kArchiveVersion))},
                    {"$archiver", Value(kArchiverName)},
                    {"$top", Dictionary{{std::string(rootKey), uid(rootNumber)}}}};
    root.set("$objects", encoder.takeObjects());
    auto bytes = binaryplist::write(Value(std::move(root)));
    if (!bytes) return Error{"archive", 2, "cannot archive: " + bytes.error().message};
    return bytes;
}

Result<Value> KeyedArchive::unarchive(std::string_view bytes, std::string_view rootKey) {
    auto parsed = PropertyList::read(bytes);
    if (!parsed) return corrupt(parsed.error().message);
    const Value& root = *parsed;
    if (!root.isDictionary()) return corrupt("the root is not a dictionary");
    if (root["$archiver"].text() != kArchiverName) return corrupt("no archiver name");
    const Value& objects = root["$objects"];
    if (!objects.isArray() || objects.count() == 0) return corrupt("no objects");
    // decode() takes index 0 for nil without reading the slot, so the placeholder is verified
    // here, once.
    if (objects.at(0).text() != "$null") return corrupt("the first object is not $null");
    const Value& top = root["$top"];
    if (!top.isDictionary()) return corrupt("no top");
    const Value& reference = top[rootKey];
    if (reference.isNil()) return corrupt("no object under the root key");
    // The decoder lives only for this expression and borrows its table from `parsed`, which
    // outlasts it.
    return Decoder(objects.array()).decodeRoot(reference);
}

Result<Value> KeyedArchive::unarchive(const Bytes& bytes, std::string_view rootKey) {
    return unarchive(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), rootKey);
}

}  // namespace platform
