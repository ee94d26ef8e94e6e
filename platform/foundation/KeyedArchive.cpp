#include "platform/foundation/KeyedArchive.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/PlistNode.h"

namespace platform {
namespace {

constexpr std::int64_t kArchiveVersion = 100000;
constexpr const char* kArchiverName = "NSKeyedArchiver";

Error corrupt(std::string message) { return Error{"archive", 1, "not a keyed archive: " + std::move(message)}; }

// Builds "$objects": every object gets its index before its parts are encoded, as the
// platform's archiver numbers them.
class Encoder {
public:
    Encoder() { objects_.push_back(plist_new_string("$null")); }
    ~Encoder() {
        for (plist_t node : objects_)
            if (node) plist_free(node);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::uint64_t encode(const Value& value) {
        switch (value.type()) {
            case Value::Type::Nil:
            case Value::Type::Object: return 0;
            case Value::Type::Text: return encodeText(value.text());
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real: return add(plistnode::fromValue(value));
            case Value::Type::Null: {
                if (!nullObject_) nullObject_ = add(record("NSNull"));
                return nullObject_;
            }
            case Value::Type::Date: {
                std::uint64_t index = reserve();
                plist_t node = record("NSDate");
                double since2001 = value.date().timeIntervalSince1970 - plistnode::kSecondsFrom1970To2001;
                plist_dict_set_item(node, "NS.time", plist_new_real(since2001));
                return fill(index, node);
            }
            case Value::Type::Data: {
                std::uint64_t index = reserve();
                plist_t node = record("NSData");
                plist_dict_set_item(node, "NS.data", plistnode::fromValue(value));
                return fill(index, node);
            }
            case Value::Type::Array: {
                std::uint64_t index = reserve();
                plist_t refs = plist_new_array();
                for (const Value& item : value.array())
                    if (std::uint64_t uid = encode(item)) plist_array_append_item(refs, plist_new_uid(uid));
                plist_t node = record("NSArray");
                plist_dict_set_item(node, "NS.objects", refs);
                return fill(index, node);
            }
            case Value::Type::Dictionary: {
                std::uint64_t index = reserve();
                plist_t keys = plist_new_array();
                plist_t refs = plist_new_array();
                for (const auto& [key, item] : value.dictionary()) {
                    std::uint64_t uid = encode(item);
                    if (!uid) continue;
                    plist_array_append_item(keys, plist_new_uid(encodeText(key)));
                    plist_array_append_item(refs, plist_new_uid(uid));
                }
                plist_t node = record("NSDictionary");
                plist_dict_set_item(node, "NS.keys", keys);
                plist_dict_set_item(node, "NS.objects", refs);
                return fill(index, node);
            }
        }
        return 0;
    }

    // Hands the objects over to a list node.
    plist_t takeObjects() {
        plist_t array = plist_new_array();
        for (plist_t& node : objects_) plist_array_append_item(array, std::exchange(node, nullptr));
        objects_.clear();
        return array;
    }

private:
    std::uint64_t add(plist_t node) {
        objects_.push_back(node);
        return objects_.size() - 1;
    }
    std::uint64_t reserve() { return add(nullptr); }
    std::uint64_t fill(std::uint64_t index, plist_t node) {
        objects_[index] = node;
        return index;
    }

    std::uint64_t encodeText(const std::string& text) {
        auto [it, inserted] = texts_.try_emplace(text, 0);
        if (inserted) it->second = add(plist_new_string(text.c_str()));
        return it->second;
    }

    // A new object record whose "$class" refers to the class's shared record.
    plist_t record(const std::string& className) {
        auto [it, inserted] = classes_.try_emplace(className, 0);
        if (inserted) {
            plist_t classRecord = plist_new_dict();
            plist_dict_set_item(classRecord, "$classname", plist_new_string(className.c_str()));
            plist_t chain = plist_new_array();
            plist_array_append_item(chain, plist_new_string(className.c_str()));
            plist_array_append_item(chain, plist_new_string("NSObject"));
            plist_dict_set_item(classRecord, "$classes", chain);
            it->second = add(classRecord);
        }
        plist_t node = plist_new_dict();
        plist_dict_set_item(node, "$class", plist_new_uid(it->second));
        return node;
    }

    std::vector<plist_t> objects_;  // owned until takeObjects()
    std::unordered_map<std::string, std::uint64_t> texts_;
    std::unordered_map<std::string, std::uint64_t> classes_;
    std::uint64_t nullObject_ = 0;
};

class Decoder {
public:
    explicit Decoder(plist_t objects)
        : objects_(objects), size_(plist_array_get_size(objects)), state_(size_, State::Unvisited), decoded_(size_) {}

    Result<Value> decodeReference(plist_t reference, int depth) {
        if (!reference || plist_get_node_type(reference) != PLIST_UID) return corrupt("a reference is not a UID");
        std::uint64_t uid = 0;
        plist_get_uid_val(reference, &uid);
        return decode(uid, depth);
    }

private:
    enum class State : std::uint8_t { Unvisited, Decoding, Done };

    Result<Value> decode(std::uint64_t uid, int depth) {
        if (uid == 0) return Value();
        if (uid >= size_) return corrupt("a reference points past the objects");
        if (depth > plistguard::kMaxNesting) return corrupt("nested too deep");
        if (state_[uid] == State::Done) return decoded_[uid];  // shared objects decode once
        if (state_[uid] == State::Decoding) return corrupt("an object contains itself");
        state_[uid] = State::Decoding;
        auto result = decodeObject(plist_array_get_item(objects_, static_cast<std::uint32_t>(uid)), depth);
        if (!result) return result;
        state_[uid] = State::Done;
        decoded_[uid] = *result;
        return result;
    }

    Result<Value> decodeObject(plist_t node, int depth) {
        switch (plist_get_node_type(node)) {
            case PLIST_STRING: return Value(plistnode::textOf(node));
            case PLIST_BOOLEAN:
            case PLIST_UINT:
            case PLIST_REAL:
            case PLIST_DATA:
            case PLIST_DATE: return plistnode::toValue(node);
            case PLIST_DICT: return decodeRecord(node, depth);
            default: return corrupt("an object of an unknown kind");
        }
    }

    Result<Value> decodeRecord(plist_t node, int depth) {
        plist_t classRef = plist_dict_get_item(node, "$class");
        if (!classRef || plist_get_node_type(classRef) != PLIST_UID) return corrupt("a record without a class");
        std::uint64_t classUid = 0;
        plist_get_uid_val(classRef, &classUid);
        if (classUid == 0 || classUid >= size_) return corrupt("a class reference points past the objects");
        plist_t classRecord = plist_array_get_item(objects_, static_cast<std::uint32_t>(classUid));
        if (plist_get_node_type(classRecord) != PLIST_DICT) return corrupt("a class record is not a dictionary");
        plist_t nameNode = plist_dict_get_item(classRecord, "$classname");
        if (!nameNode || plist_get_node_type(nameNode) != PLIST_STRING) return corrupt("a class without a name");
        const std::string name = plistnode::textOf(nameNode);

        if (name == "NSDictionary" || name == "NSMutableDictionary") return decodeDictionary(node, depth);
        if (name == "NSArray" || name == "NSMutableArray") return decodeArray(node, depth);
        if (name == "NSString" || name == "NSMutableString") {
            plist_t text = plist_dict_get_item(node, "NS.string");
            if (!text || plist_get_node_type(text) != PLIST_STRING) return corrupt("a text record without its text");
            return Value(plistnode::textOf(text));
        }
        if (name == "NSDate") {
            plist_t time = plist_dict_get_item(node, "NS.time");
            if (!time || plist_get_node_type(time) != PLIST_REAL) return corrupt("a date record without its time");
            double since2001 = 0;
            plist_get_real_val(time, &since2001);
            return Value(Date{since2001 + plistnode::kSecondsFrom1970To2001});
        }
        if (name == "NSData" || name == "NSMutableData") {
            plist_t data = plist_dict_get_item(node, "NS.data");
            if (!data || plist_get_node_type(data) != PLIST_DATA) return corrupt("a data record without its bytes");
            return plistnode::toValue(data);
        }
        if (name == "NSNull") return Value::null();
        return corrupt("an unknown class " + name);
    }

    // The UIDs of a record's list entry, or nothing when the entry is missing or malformed.
    static plist_t referenceList(plist_t node, const char* key) {
        plist_t list = plist_dict_get_item(node, key);
        return list && plist_get_node_type(list) == PLIST_ARRAY ? list : nullptr;
    }

    Result<Value> decodeArray(plist_t node, int depth) {
        plist_t refs = referenceList(node, "NS.objects");
        if (!refs) return corrupt("an array record without its objects");
        Array array;
        std::uint32_t count = plist_array_get_size(refs);
        array.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto item = decodeReference(plist_array_get_item(refs, i), depth + 1);
            if (!item) return item;
            if (!item->isNil()) array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }

    Result<Value> decodeDictionary(plist_t node, int depth) {
        plist_t keys = referenceList(node, "NS.keys");
        plist_t refs = referenceList(node, "NS.objects");
        if (!keys || !refs) return corrupt("a dictionary record without its keys or objects");
        std::uint32_t count = plist_array_get_size(keys);
        if (plist_array_get_size(refs) != count) return corrupt("a dictionary with more keys than objects");
        Dictionary dict;
        dict.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto key = decodeReference(plist_array_get_item(keys, i), depth + 1);
            if (!key) return key;
            if (!key->isText()) return corrupt("a dictionary key is not a text");
            auto item = decodeReference(plist_array_get_item(refs, i), depth + 1);
            if (!item) return item;
            dict.set(key->text(), std::move(*item));
        }
        return Value(std::move(dict));
    }

    plist_t objects_;
    std::uint64_t size_;
    std::vector<State> state_;
    std::vector<Value> decoded_;
};

}  // namespace

Result<Bytes> KeyedArchive::archive(const Value& value, std::string_view rootKey) {
    Encoder encoder;
    std::uint64_t rootUid = encoder.encode(value);
    plistnode::Handle root(plist_new_dict());
    plist_dict_set_item(root.get(), "$version", plist_new_uint(kArchiveVersion));
    plist_dict_set_item(root.get(), "$archiver", plist_new_string(kArchiverName));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, std::string(rootKey).c_str(), plist_new_uid(rootUid));
    plist_dict_set_item(root.get(), "$top", top);
    plist_dict_set_item(root.get(), "$objects", encoder.takeObjects());
    return plistnode::serialize(root.get(), true);
}

Result<Value> KeyedArchive::unarchive(std::string_view bytes, std::string_view rootKey) {
    auto parsed = plistnode::parse(bytes);
    if (!parsed) return corrupt(parsed.error().message);
    plist_t root = parsed->get();
    if (plist_get_node_type(root) != PLIST_DICT) return corrupt("the root is not a dictionary");
    plist_t archiver = plist_dict_get_item(root, "$archiver");
    if (!archiver || plistnode::textOf(archiver) != kArchiverName) return corrupt("no archiver name");
    plist_t objects = plist_dict_get_item(root, "$objects");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY || plist_array_get_size(objects) == 0)
        return corrupt("no objects");
    if (plistnode::textOf(plist_array_get_item(objects, 0)) != "$null") return corrupt("the first object is not $null");
    plist_t top = plist_dict_get_item(root, "$top");
    if (!top || plist_get_node_type(top) != PLIST_DICT) return corrupt("no top");
    plist_t reference = plist_dict_get_item(top, std::string(rootKey).c_str());
    if (!reference) return corrupt("no object under the root key");
    return Decoder(objects).decodeReference(reference, 0);
}

Result<Value> KeyedArchive::unarchive(const Bytes& bytes, std::string_view rootKey) {
    return unarchive(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), rootKey);
}

}  // namespace platform
