/*
 * Converts between Value and libplist's node trees, and between those trees and XML text. Writing
 * goes through fromValue(), which has nodeOf() build the tree recursively, and then
 * serializeXml(); reading goes through parseXml() and then toValue(). Both recursions stop at the
 * same nesting limit, and both directions hold texts and keys to xmlCanHold(). A Handle owns a
 * whole tree, while the bare plist_t given to toValue() or serializeXml() stays the caller's.
 */
#include "platform/foundation/PlistNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/foundation/Utf8.h"

namespace platform::plistnode {
namespace {

Error cannotWrite(std::string what) { return Error{"plist", 3, "cannot write the property list: " + std::move(what)}; }

plist_t fromDate(Date date) {
    // libplist takes whole seconds and microseconds and adds them, so a date before 2001
    // passes a negative fraction with its negative seconds. Its dates hold 32-bit seconds.
    double since2001 = date.timeIntervalSince1970 - kSecondsFrom1970To2001;
    // A NaN cannot be cast to an integer, so it is written as the reference date itself.
    if (std::isnan(since2001)) since2001 = 0;
    double whole = std::trunc(since2001);
    // For a date 1.5 seconds before 2001, trunc() gives -1 and the rest becomes -500000
    // microseconds. An infinite date has no fraction to round, and lround() on the difference
    // would be meaningless.
    long micro = std::isfinite(since2001) ? std::lround((since2001 - whole) * 1e6) : 0;
    // Rounding can reach a full second: 0.9999996 gives 1000000 microseconds, which is carried
    // over as one second and 0.
    if (micro >= 1'000'000 || micro <= -1'000'000) {
        whole += micro > 0 ? 1 : -1;
        micro = 0;
    }
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    // Keeps the cast below within 32 bits; infinite dates end up at the nearest limit.
    whole = std::clamp(whole, -limit, limit);
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micro));
}

// For a stored -1.5 the node gives -1 and 500000, so the fraction is subtracted to get -1.5 back.
Date dateOf(plist_t node) {
    std::int32_t seconds = 0, micro = 0;
    plist_get_date_val(node, &seconds, &micro);
    // libplist gives the fraction without its sign.
    double since2001 = seconds < 0 ? seconds - micro / 1e6 : seconds + micro / 1e6;
    return Date{since2001 + kSecondsFrom1970To2001};
}

// Serves both string and key nodes. The string pointer belongs to the node and is only copied
// from, while the key arrives as an allocated copy that must be freed here.
std::string textOf(plist_t node) {
    if (plist_get_node_type(node) == PLIST_STRING) {
        std::uint64_t length = 0;
        const char* pointer = plist_get_string_ptr(node, &length);
        return pointer ? std::string(pointer, length) : std::string();
    }
    char* text = nullptr;
    plist_get_key_val(node, &text);
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// Control characters other than tab, line feed and carriage return are refused, then anything that
// is not valid UTF-8. The cast matters where char is signed: bytes from 0x80 up would be negative
// and count as control characters.
bool xmlCanHold(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    return utf8::isValid(text);
}

// Has three outcomes: an error, a null node for a value that property lists cannot express, or a
// new node that the caller must attach or free. The root has depth 0, so a value inside 512
// containers still passes and one inside 513 is refused.
Result<plist_t> nodeOf(const Value& value, int depth) {
    if (depth > plistguard::kMaxNesting) return cannotWrite("nested too deep");
    switch (value.type()) {
        case Value::Type::Nil:
        case Value::Type::Null:
        case Value::Type::Object: return plist_t{nullptr};
        case Value::Type::Bool: return plist_new_bool(value.boolValue() ? 1 : 0);
        // Integer nodes carry 64 bits; libplist writes values with the top bit set as
        // negative integers, so the cast round-trips signed values.
        case Value::Type::Integer:
            return plist_new_uint(value.isUnsigned() ? value.unsignedValue()
                                                     : static_cast<std::uint64_t>(value.integerValue()));
        case Value::Type::Real: return plist_new_real(value.doubleValue());
        case Value::Type::Text:
            if (!xmlCanHold(value.text())) return cannotWrite("a text that XML cannot hold");
            // Passing only the pointer loses nothing: xmlCanHold() has already refused any
            // embedded zero byte.
            return plist_new_string(value.text().c_str());
        case Value::Type::Data: {
            const Bytes& bytes = value.data();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Value::Type::Date: return fromDate(value.date());
        case Value::Type::Array: {
            // The Handle keeps the unfinished array until release(), so an error in a later item
            // does not leak the items already attached.
            Handle array(plist_new_array());
            for (const Value& item : value.array()) {
                auto node = nodeOf(item, depth + 1);
                if (!node) return node;
                // Attaching hands the node over to the array. Items without a node are left out,
                // so an array of 1, null and 2 is written with two items.
                if (*node) plist_array_append_item(array.get(), *node);
            }
            return static_cast<plist_t>(array.release());
        }
        case Value::Type::Dictionary: {
            // A dictionary whose single entry is an integer "CF$UID" stands for a UID node, the
            // same form toValue() gives when it reads one. With a second entry it is written as an
            // ordinary dictionary.
            if (const Value& uid = value["CF$UID"]; uid.isInteger() && value.count() == 1)
                return plist_new_uid(uid.unsignedValue());
            Handle dict(plist_new_dict());
            for (const auto& [key, item] : value.dictionary()) {
                if (!xmlCanHold(key)) return cannotWrite("a key that XML cannot hold");
                auto node = nodeOf(item, depth + 1);
                if (!node) return node;
                // An entry whose value has no node is dropped along with its key.
                if (*node) plist_dict_set_item(dict.get(), key.c_str(), *node);
            }
            return static_cast<plist_t>(dict.release());
        }
    }
    return plist_t{nullptr};
}

}  // namespace

Result<Handle> fromValue(const Value& value) {
    auto node = nodeOf(value, 0);
    if (!node) return node.error();
    // Nulls and objects inside containers are skipped by nodeOf(), but at the root nothing would
    // be left to write, so it is an error.
    if (!*node) return cannotWrite("a property list cannot hold a null or an object");
    return Handle(*node);
}

// Copies everything out of the node and its children without freeing them. Callers start at the
// root's depth, and each container passes on one more.
Result<Value> toValue(plist_t node, int depth) {
    if (depth > plistguard::kMaxNesting) return Error{"plist", 4, "nested too deep"};
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Undoes the cast made when writing: a node with all 64 bits set reads as -1.
            return Value(static_cast<long long>(static_cast<std::int64_t>(u)));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            // What the writers could not write back is refused here.
            std::string text = textOf(node);
            if (!xmlCanHold(text)) return Error{"plist", 1, "not a property list: a text that XML cannot hold"};
            return Value(std::move(text));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            // libplist hands out an allocated copy of the data, so it is copied into Bytes and
            // then freed.
            Bytes data(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
            std::free(bytes);
            return Value(std::move(data));
        }
        case PLIST_DATE: return Value(dateOf(node));
        case PLIST_UID: {
            std::uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return Value(Dictionary{{"CF$UID", Value(static_cast<unsigned long long>(uid))}});
        }
        case PLIST_ARRAY: {
            Array array;
            array.reserve(plist_array_get_size(node));
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            // The iterator is a separate allocation; owning it here frees it on the early error
            // return as well. The children it yields still belong to the array.
            std::unique_ptr<void, decltype(&std::free)> iterator(it, &std::free);
            for (;;) {
                plist_t child = nullptr;
                plist_array_next_item(node, it, &child);
                // A null child is the only end mark, which is why `child` is reset on each round.
                if (!child) break;
                auto item = toValue(child, depth + 1);
                if (!item) return item;
                array.push_back(std::move(*item));
            }
            return Value(std::move(array));
        }
        case PLIST_DICT: {
            Dictionary dict;
            dict.reserve(plist_dict_get_size(node));
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            std::unique_ptr<void, decltype(&std::free)> iterator(it, &std::free);
            for (;;) {
                char* key = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &key, &child);
                // Each round allocates a new copy of the key, which has to live until dict.set()
                // has used it and is then freed, also when an error returns early.
                std::unique_ptr<char, decltype(&std::free)> ownedKey(key, &std::free);
                if (!child) break;
                auto value = toValue(child, depth + 1);
                if (!value) return value;
                std::string_view name = key ? key : "";
                if (!xmlCanHold(name)) return Error{"plist", 1, "not a property list: a key that XML cannot hold"};
                dict.set(name, std::move(*value));
            }
            return Value(std::move(dict));
        }
        default: return Error{"plist", 1, "not a property list: a node of an unknown kind"};
    }
}

Result<Handle> parseXml(std::string_view bytes) {
    // libplist takes a 32-bit length, so a longer input would be cut short by the cast below. The
    // nesting check has to come before the parser, which would otherwise already have built the
    // deep tree.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max() || !plistguard::xmlIsSafe(bytes))
        return Error{"plist", 1, "not a property list"};
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    // The result is judged by the root alone: without one there is nothing to own, and with one
    // the Handle takes the tree over.
    if (!root) return Error{"plist", 1, "not a property list"};
    return Handle(root);
}

Result<Bytes> serializeXml(plist_t root) {
    char* out = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &out, &length);
    if (!out) return cannotWrite("libplist gave nothing");
    // The buffer is libplist's own, so its bytes are copied before it goes back through libplist's
    // matching free function.
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    plist_to_xml_free(out);
    return bytes;
}

}  // namespace platform::plistnode
