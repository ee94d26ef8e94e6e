#include "platform/foundation/PlistNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform::plistnode {

plist_t fromDate(Date date) {
    // libplist takes whole seconds and microseconds and adds them, so a date before 2001
    // passes a negative fraction with its negative seconds.
    double since2001 = date.timeIntervalSince1970 - kSecondsFrom1970To2001;
    double whole = std::trunc(since2001);
    long micro = std::lround((since2001 - whole) * 1e6);
    if (micro >= 1'000'000 || micro <= -1'000'000) {
        whole += micro > 0 ? 1 : -1;
        micro = 0;
    }
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    whole = std::clamp(whole, -limit, limit);
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micro));
}

Date dateOf(plist_t node) {
    std::int32_t seconds = 0, micro = 0;
    plist_get_date_val(node, &seconds, &micro);
    // libplist gives the fraction without its sign.
    double since2001 = seconds < 0 ? seconds - micro / 1e6 : seconds + micro / 1e6;
    return Date{since2001 + kSecondsFrom1970To2001};
}

plist_t fromValue(const Value& value) {
    switch (value.type()) {
        case Value::Type::Nil:
        case Value::Type::Null:
        case Value::Type::Object: return nullptr;
        case Value::Type::Bool: return plist_new_bool(value.boolValue() ? 1 : 0);
        // Integer nodes carry 64 bits; libplist writes values with the top bit set as
        // negative integers, so the cast round-trips.
        case Value::Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(value.integerValue()));
        case Value::Type::Real: return plist_new_real(value.doubleValue());
        case Value::Type::Text: return plist_new_string(value.text().c_str());
        case Value::Type::Data: {
            const Bytes& bytes = value.data();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Value::Type::Date: return fromDate(value.date());
        case Value::Type::Array: {
            plist_t array = plist_new_array();
            for (const Value& item : value.array())
                if (plist_t node = fromValue(item)) plist_array_append_item(array, node);
            return array;
        }
        case Value::Type::Dictionary: {
            if (const Value& uid = value["CF$UID"]; uid.isInteger() && value.count() == 1)
                return plist_new_uid(static_cast<std::uint64_t>(uid.integerValue()));
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : value.dictionary())
                if (plist_t node = fromValue(item)) plist_dict_set_item(dict, key.c_str(), node);
            return dict;
        }
    }
    return nullptr;
}

std::string textOf(plist_t node) {
    char* text = nullptr;
    plist_type type = plist_get_node_type(node);
    if (type == PLIST_STRING) {
        std::uint64_t length = 0;
        const char* pointer = plist_get_string_ptr(node, &length);
        return pointer ? std::string(pointer, length) : std::string();
    }
    if (type == PLIST_KEY)
        plist_get_key_val(node, &text);
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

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
            return Value(static_cast<long long>(static_cast<std::int64_t>(u)));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: return Value(textOf(node));
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            Bytes data(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + length);
            std::free(bytes);
            return Value(std::move(data));
        }
        case PLIST_DATE: return Value(dateOf(node));
        case PLIST_UID: {
            std::uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return Value(Dictionary{{"CF$UID", Value(static_cast<long long>(uid))}});
        }
        case PLIST_ARRAY: {
            Array array;
            std::uint32_t size = plist_array_get_size(node);
            array.reserve(size);
            for (std::uint32_t i = 0; i < size; ++i) {
                auto item = toValue(plist_array_get_item(node, i), depth + 1);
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
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                auto value = toValue(item, depth + 1);
                if (!value) {
                    std::free(key);
                    std::free(it);
                    return value;
                }
                dict.set(key ? key : "", std::move(*value));
                std::free(key);
            }
            std::free(it);
            return Value(std::move(dict));
        }
        default: return Value();
    }
}

Result<Handle> parse(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return Error{"plist", 1, "not a property list"};
    auto length = static_cast<std::uint32_t>(bytes.size());
    plist_t root = nullptr;
    if (plist_is_binary(bytes.data(), length)) {
        if (!plistguard::binaryIsSafe(bytes)) return Error{"plist", 1, "not a property list"};
        plist_from_bin(bytes.data(), length, &root);
    } else {
        if (!plistguard::xmlIsSafe(bytes)) return Error{"plist", 1, "not a property list"};
        plist_from_xml(bytes.data(), length, &root);
    }
    if (!root) return Error{"plist", 1, "not a property list"};
    return Handle(root);
}

Result<Bytes> serialize(plist_t root, bool binary) {
    char* out = nullptr;
    std::uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &out, &length);
    else
        plist_to_xml(root, &out, &length);
    if (!out) return Error{"plist", 2, "cannot write the property list"};
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    if (binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

}  // namespace platform::plistnode
