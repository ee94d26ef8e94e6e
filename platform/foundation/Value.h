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

// Insertion-ordered map from text to Value. Small dictionaries (API records, settings)
// are scanned, which beats hashing; past kIndexedFrom entries a hash index of positions
// keeps look-ups constant, so a hostile object of 100,000 keys reads in linear time.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept = default;
    Dictionary& operator=(const Dictionary& other);
    Dictionary& operator=(Dictionary&& other) noexcept = default;

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Value& get(std::string_view key) const;  // nil when absent
    // Sets a value; a nil value removes the key, as the platform's setValue:forKey: does.
    void set(std::string_view key, Value value);
    Value& operator[](std::string_view key);  // inserts nil when absent
    bool remove(std::string_view key);
    void merge(const Dictionary& other);  // other's values win

    std::size_t size() const;
    bool empty() const;
    std::vector<std::string> keys() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;
    void reserve(std::size_t n);
    // Appends without looking for an existing key; for builders that know keys are new.
    void appendUnchecked(std::string key, Value value);

    bool operator==(const Dictionary& other) const;  // same keys and values, any order

    // Dictionaries of the same shape hold the same keys in the same order: the records of a
    // list read from one document, and their copies while their keys stay. Null when the
    // dictionary cannot tell (a small one, or one built or changed key by key). Compare
    // shapes only of dictionaries alive together: a shape is the address of a shared index.
    const void* shape() const { return ownsSlots_ ? nullptr : slots_.get(); }

    static constexpr std::size_t kIndexedFrom = 12;

private:
    friend class DictionaryBuilder;

    using Slots = std::vector<std::uint32_t>;

    std::ptrdiff_t positionOf(std::string_view key) const;
    Entry& appendUnindexed();
    void append(std::string key, Value value);
    // Indexes the entry at `position` (its key's hash given) unless an earlier entry holds
    // its key; returns the position of the entry that holds it.
    std::size_t index(std::size_t position, std::uint32_t hash);
    void foldRepeatedKeys();
    bool hasKeysOf(const Dictionary& other) const;
    void allocateIndex();
    void rebuildIndex();
    // The index to change in place: a shared one is copied first.
    Slots& ownSlots();
    std::shared_ptr<Slots> slotsToShare() const;

    std::vector<Entry> entries_;
    // Open addressing over entry positions + 1 (0 is a free slot), at most half full;
    // null while the dictionary is small. A dictionary that built its index keeps it to
    // itself and changes it in place; a finished one (read from a document) never changes
    // it again, so copies and records of the same shape share it, and whichever of them
    // changes first takes a copy.
    std::shared_ptr<Slots> slots_;
    bool ownsSlots_ = false;
};

class Value {
public:
    enum class Type : std::uint8_t { Nil, Null, Bool, Integer, Real, Text, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(bool b) : storage_(b) {}
    Value(int i) : storage_(std::int64_t{i}) {}
    Value(long i) : storage_(std::int64_t{i}) {}
    Value(long long i) : storage_(std::int64_t{i}) {}
    Value(unsigned i) : storage_(std::int64_t{i}) {}
    // An integer; one above the signed range stays exact (isUnsigned()), though
    // integerValue() clamps it.
    Value(unsigned long i);
    Value(unsigned long long i);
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

    Type type() const {
        std::size_t index = storage_.index();
        return index == kUnsignedIndex ? Type::Integer : static_cast<Type>(index);
    }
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
    // An integer above the 64-bit signed range (only such integers are unsigned).
    bool isUnsigned() const { return storage_.index() == kUnsignedIndex; }

    // Conversions of the platform (see the header comment).
    bool boolValue() const;
    std::int64_t integerValue() const;  // clamped to 64 bits
    int intValue() const;               // clamped to 32 bits
    double doubleValue() const;
    std::uint64_t unsignedValue() const;  // clamped to the 64-bit unsigned range
    std::string stringValue() const;      // text, or the decimal text of a number; else ""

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
    // Makes this an empty text and returns it, for a reader that reads a text in place
    // rather than moving it in from a text of its own.
    std::string& emplaceText() { return storage_.emplace<std::string>(); }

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
    // In the order of Type; unsigned integers come last and report Type::Integer.
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, std::string, std::shared_ptr<const Bytes>, Date,
                 std::shared_ptr<Array>, std::shared_ptr<Dictionary>, std::shared_ptr<Object>, std::uint64_t>
        storage_;
    static constexpr std::size_t kUnsignedIndex = 11;
};

// Dictionary's members that need a complete Value.
inline std::size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const { return entries_.begin(); }
inline std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const { return entries_.end(); }

// Builds a dictionary from entries read in order (a JSON object, a property list's
// dictionary, a query string): entries are appended without look-ups and indexed once when
// the builder finishes. A repeated key keeps its first place and its last value, as `set`.
class DictionaryBuilder {
public:
    void reserve(std::size_t n) { dictionary_.reserve(n); }
    void add(std::string key, Value value);
    // An empty entry for a reader to read its key and value into in place.
    Dictionary::Entry& add();
    // The dictionary built so far; the builder starts over empty.
    Dictionary finish();
    // The same, for a dictionary read after `sibling`, a record of the same list: when it
    // has the same keys in the same order, it takes the sibling's index instead of hashing
    // every key again.
    Dictionary finish(const Dictionary& sibling);

private:
    Dictionary dictionary_;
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
