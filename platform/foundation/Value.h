#pragma once
// The dynamic value of the platform's dictionaries and arrays.
//
// A Value is nil (absent), null (an explicit null, as JSON's null), a bool, a 64-bit
// integer, a real, a text (UTF-8), data, a date, an array, an insertion-ordered dictionary
// or an object. Arrays and dictionaries have value semantics with copy-on-write, so
// "copy the dictionary" is a plain copy. The conversions follow the phone platform's:
// the integer value of a text parses leading blanks, a sign and digits (0 otherwise,
// clamped on overflow); the text of a number is its decimal form; a JSON true is a bool.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace platform {

class Value;
using Bytes = std::vector<std::uint8_t>;
using Array = std::vector<Value>;

// Insertion-ordered map from text to Value. Lookups are linear: the dictionaries of this
// app are small (API records, settings), where a scan beats hashing.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Value& get(std::string_view key) const;  // nil when absent
    // Sets a value; a nil value removes the key, as the platform's setValue:forKey: does.
    void set(std::string_view key, Value value);
    Value& operator[](std::string_view key);  // inserts nil when absent
    bool remove(std::string_view key);
    void merge(const Dictionary& other);  // other's values win

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<std::string> keys() const;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    // Appends without looking for an existing key; for builders that know keys are new.
    void appendUnchecked(std::string key, Value value);

    bool operator==(const Dictionary& other) const;  // same keys and values, any order

private:
    std::vector<Entry> entries_;
};

class Value {
public:
    enum class Type : std::uint8_t {
        Nil, Null, Bool, Integer, Real, Text, Data, Date, Array, Dictionary, Object
    };

    Value() = default;
    Value(bool b) : storage_(b) {}
    Value(int i) : storage_(std::int64_t{i}) {}
    Value(long i) : storage_(std::int64_t{i}) {}
    Value(long long i) : storage_(std::int64_t{i}) {}
    Value(unsigned i) : storage_(std::int64_t{i}) {}
    Value(unsigned long i);       // clamped to the 64-bit signed range
    Value(unsigned long long i);  // clamped to the 64-bit signed range
    Value(double d) : storage_(d) {}
    Value(const char* text) : storage_(std::string(text)) {}
    Value(std::string text) : storage_(std::move(text)) {}
    Value(std::string_view text) : storage_(std::string(text)) {}
    Value(Bytes data) : storage_(std::make_shared<const Bytes>(std::move(data))) {}
    Value(Date date) : storage_(date) {}
    Value(Array array) : storage_(std::make_shared<Array>(std::move(array))) {}
    Value(Dictionary dictionary) : storage_(std::make_shared<Dictionary>(std::move(dictionary))) {}
    Value(std::shared_ptr<Object> object) {
        if (object) storage_ = std::move(object);
    }
    template <typename T, typename = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> object) : Value(std::static_pointer_cast<Object>(std::move(object))) {}

    static Value null() {
        Value v;
        v.storage_ = NullTag{};
        return v;
    }

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isNull() const { return type() == Type::Null; }
    bool isNilOrNull() const { return isNil() || isNull(); }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Conversions of the platform (see the header comment).
    bool boolValue() const;
    std::int64_t integerValue() const;  // clamped to 64 bits
    int intValue() const;               // clamped to 32 bits
    double doubleValue() const;
    std::string stringValue() const;  // text, or the decimal text of a number; else ""

    const std::string& text() const;  // the text, or an empty text for any other kind
    const Bytes& data() const;
    Date date() const;
    const Array& array() const;
    const Dictionary& dictionary() const;
    std::shared_ptr<Object> object() const;
    template <typename T>
    std::shared_ptr<T> objectAs() const {
        return std::dynamic_pointer_cast<T>(object());
    }

    // Mutable access with copy-on-write; turns a value of another kind into an empty one.
    Array& mutableArray();
    Dictionary& mutableDictionary();

    // Dictionary lookup (nil when absent or when this is not a dictionary).
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Array element (nil when out of range or when this is not an array).
    const Value& at(std::size_t index) const;
    // Element count of an array or dictionary, UTF-16 length of a text, else 0.
    std::size_t count() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, std::string,
                 std::shared_ptr<const Bytes>, Date, std::shared_ptr<Array>,
                 std::shared_ptr<Dictionary>, std::shared_ptr<Object>>
        storage_;
};

// The nil value, for returning references.
const Value& nilValue();

// Integer and real value of a text with the platform's rules.
std::int64_t integerValueOfText(std::string_view text);
double doubleValueOfText(std::string_view text);
bool boolValueOfText(std::string_view text);
// Decimal text of a real: the shortest form that reads back the same ("1.5", "0.1", "3").
std::string decimalText(double value);

}  // namespace platform
