/*
 * Converts between "bplist00" bytes and Value trees. Reading checks the trailer, then follows
 * references down from the top object, remembering finished objects so that shared ones are parsed
 * once, while a running count refuses lists that expand too far through sharing. Writing takes two
 * passes: the first numbers the objects and gathers their references, the second emits them, since
 * the width of a reference depends on the final number of objects. Failures come back as "plist"
 * errors, with code 1 for reading and 3 for writing.
 */
#include "platform/foundation/BinaryPlist.h"

#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/PlistGuard.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Utf8.h"

namespace platform::binaryplist {
namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kTrailer = 32;
// A UID is represented as a dictionary with this single key and an integer value. The reader
// builds that shape and Writer::isUid recognises it, so a UID survives a round trip.
constexpr std::string_view kUidKey = "CF$UID";

Error notAList(std::string what) { return Error{"plist", 1, "not a property list: " + std::move(what)}; }
Error tooLarge() { return notAList("it expands past its bounds through shared objects"); }
Error cannotWrite(std::string what) { return Error{"plist", 3, "cannot write the property list: " + std::move(what)}; }

// Needs `width` readable bytes, so callers check the range first. Past 8 bytes the leading ones
// would be shifted out. The bytes 01 2C give 1 << 8 | 0x2C = 300.
std::uint64_t bigEndian(const std::uint8_t* at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | at[i];
    return value;
}

// Parses one list. It points into the caller's bytes without copying them, so they must outlive
// the call to document(). Every offset, count and width comes from the input and is checked before
// it is used to address memory.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(bytes.size()) {}

    Result<Value> document() {
        // Must come first: it bounds count_, which sizes the tables below, and sets the widths and
        // table position that the object lookups depend on.
        if (auto problem = readTrailer()) return notAList(*problem);
        states_.assign(count_, State::Unread);
        values_.resize(count_);
        expansion_ = plistguard::ExpansionCount(count_);
        auto top = object(top_, 0);
        if (!top) return top;
        if (!expansion_.withinBounds(top_)) return tooLarge();
        return top;
    }

private:
    // Reading marks an object whose contents are still being parsed. Meeting it again in that
    // state means the object is its own ancestor, which would otherwise recurse without end.
    enum class State : std::uint8_t { Unread, Reading, Read };

    std::optional<std::string> readTrailer() {
        // The size test comes first so that memcmp never reads past a short input, and the
        // subtraction below cannot wrap.
        if (size_ < kMagic.size() + kTrailer || std::memcmp(bytes_, kMagic.data(), kMagic.size()) != 0)
            return "too short or no header";
        objectsEnd_ = size_ - kTrailer;
        const std::uint8_t* trailer = bytes_ + objectsEnd_;
        // The trailer is 32 bytes: the first six are not looked at, then come the two widths in
        // one byte each, then the object count, the top object's number and the table's position
        // in eight bytes each.
        offsetWidth_ = trailer[6];
        referenceWidth_ = trailer[7];
        count_ = bigEndian(trailer + 8, 8);
        top_ = bigEndian(trailer + 16, 8);
        table_ = bigEndian(trailer + 24, 8);
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || referenceWidth_ < 1 || referenceWidth_ > 8)
            return "bad widths in the trailer";
        // Dividing the room by the entry width, instead of multiplying the count, keeps a huge
        // count from overflowing. With 40 bytes of room and 2-byte offsets, at most 20 objects
        // pass. This also ties the size of states_ and values_ to the size of the input.
        if (table_ < kMagic.size() || table_ > objectsEnd_ || count_ > (objectsEnd_ - table_) / offsetWidth_)
            return "the offset table is outside the list";
        if (top_ >= count_) return "no top object";
        return std::nullopt;
    }

    // Objects must end before the offset table, so table_ is the limit, not the end of the bytes.
    // Written as a subtraction because at + length could wrap around for a length taken from the
    // input.
    bool fits(std::uint64_t at, std::uint64_t length) const { return at <= table_ && length <= table_ - at; }

    // The count after a marker (its low nibble, or an integer object after it) and where
    // the contents start.
    bool countAt(std::uint64_t at, std::uint64_t& count, std::uint64_t& start) const {
        count = bytes_[at] & 0xF;
        start = at + 1;
        // Counts up to 14 sit in the nibble; 15 means an integer object follows. The bytes 5F 10
        // 14 are a text of 20 characters: width 1 << 0 = 1, count 0x14, contents three bytes after
        // the marker. The count itself is not bounded here, so callers must check it against the
        // contents.
        if (count != 0xF) return true;
        if (!fits(start, 1) || (bytes_[start] >> 4) != 0x1) return false;
        std::uint64_t width = std::uint64_t{1} << (bytes_[start] & 0xF);
        if (width > 8 || !fits(start + 1, width)) return false;
        count = bigEndian(bytes_ + start + 1, width);
        start += 1 + width;
        return true;
    }

    std::uint64_t reference(std::uint64_t at, std::uint64_t index) const {
        return bigEndian(bytes_ + at + index * referenceWidth_, referenceWidth_);
    }

    // Returns the object with this number, parsing it on first use. The order of the tests
    // matters: a finished object is returned at once, and one still being read is refused before
    // the recursion goes deeper. A failed object stays marked as Reading, which does no harm
    // because the error ends the whole read.
    Result<Value> object(std::uint64_t index, int depth) {
        if (index >= count_) return notAList("a reference points past the objects");
        if (states_[index] == State::Read) return values_[index];  // shared: read once, kept shared
        if (states_[index] == State::Reading) return notAList("an object contains itself");
        if (depth > plistguard::kMaxNesting) return notAList("nested too deep");
        states_[index] = State::Reading;
        auto value = readObject(index, depth);
        if (!value) return value;
        states_[index] = State::Read;
        values_[index] = *value;
        return value;
    }

    Result<Value> readObject(std::uint64_t index, int depth) {
        // The table entry is in range because index < count_ was checked in object() and the
        // table's extent in readTrailer(). The offset found there is input too, and must fall
        // between the header and the table.
        std::uint64_t at = bigEndian(bytes_ + table_ + index * offsetWidth_, offsetWidth_);
        if (at < kMagic.size() || at >= table_) return notAList("an offset points outside the objects");
        expansion_.counted(index);
        std::uint8_t marker = bytes_[at];
        std::uint64_t low = marker & 0xF;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return Value(marker == 0x09);
                return notAList("an object of an unknown kind");
            // The low nibble is a power of two: 0x10 is one byte, 0x13 eight, 0x14 sixteen. Larger
            // widths are refused in integer().
            case 0x1: return integer(at + 1, std::uint64_t{1} << low);
            case 0x2: {
                std::uint64_t width = std::uint64_t{1} << low;
                if ((width != 4 && width != 8) || !fits(at + 1, width)) return notAList("a bad real");
                std::uint64_t bits = bigEndian(bytes_ + at + 1, width);
                if (width == 4)
                    return Value(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits))));
                return Value(std::bit_cast<double>(bits));
            }
            case 0x3: {
                if (marker != 0x33 || !fits(at + 1, 8)) return notAList("a bad date");
                // The file stores seconds from the start of 2001, while Date counts from 1970, so
                // the constant moves the origin. The writer subtracts the same constant.
                double since2001 = std::bit_cast<double>(bigEndian(bytes_ + at + 1, 8));
                return Value(Date{since2001 + plistguard::kSecondsFrom1970To2001});
            }
            case 0x4: {
                std::uint64_t length, start;
                if (!countAt(at, length, start) || !fits(start, length)) return notAList("data past the end");
                expansion_.counted(index, length);
                return Value(Bytes(bytes_ + start, bytes_ + start + length));
            }
            case 0x5:
            case 0x6: {
                auto text = this->text(at);
                if (!text) return text.error();
                expansion_.counted(index, text->size());
                return Value(std::move(*text));
            }
            case 0x8: {
                // Unlike integers, the nibble holds the byte count less one, so 0x80 is followed
                // by one byte and 0x87 by eight, the most accepted.
                if (low + 1 > 8 || !fits(at + 1, low + 1)) return notAList("a bad UID");
                return Value(Dictionary{{std::string(kUidKey),
                                         Value(static_cast<unsigned long long>(bigEndian(bytes_ + at + 1, low + 1)))}});
            }
            case 0xA: return array(index, at, depth);
            case 0xD: return dictionary(index, at, depth);
            default: return notAList("an object of an unknown kind");
        }
    }

    Result<Value> integer(std::uint64_t at, std::uint64_t width) {
        if (width > 16 || !fits(at, width)) return notAList("a bad integer");
        if (width == 16) {
            // The 128-bit form holds what 64 signed bits cannot: unsigned values, or
            // negative ones sign-extended.
            std::uint64_t high = bigEndian(bytes_ + at, 8), value = bigEndian(bytes_ + at + 8, 8);
            // Kept unsigned so that values from 2^63 up do not turn negative. A high half of all
            // ones is accepted only if the low half has its top bit set too; otherwise the number
            // lies below the signed 64-bit range.
            if (high == 0) return Value(static_cast<unsigned long long>(value));
            if (high == UINT64_MAX && (value >> 63)) return Value(static_cast<long long>(value));
            return notAList("an integer past 64 bits");
        }
        // Eight bytes are signed; fewer are unsigned and always fit.
        return Value(static_cast<long long>(bigEndian(bytes_ + at, width)));
    }

    // An ASCII (0x5) or UTF-16 (0x6) text as UTF-8; anything else is refused, so every
    // text read can be written back.
    Result<std::string> text(std::uint64_t at) {
        std::uint64_t length, start;
        bool wide = (bytes_[at] >> 4) == 0x6;
        // For UTF-16 the count is in units of two bytes. Testing length against table_ first keeps
        // length * 2 from wrapping to a small number that would pass fits().
        if (!countAt(at, length, start) || length > table_ || !fits(start, wide ? length * 2 : length))
            return notAList("a text past the end");
        if (!wide) {
            std::string ascii(reinterpret_cast<const char*>(bytes_ + start), length);
            for (char c : ascii)
                if (c == 0 || static_cast<unsigned char>(c) >= 0x80)
                    return notAList("an ASCII text with a NUL or not ASCII");
            return ascii;
        }
        std::u16string units(length, u'\0');
        for (std::uint64_t i = 0; i < length; ++i)
            units[i] = static_cast<char16_t>(bigEndian(bytes_ + start + 2 * i, 2));
        for (std::uint64_t i = 0; i < length; ++i) {
            char16_t u = units[i];
            // A high surrogate followed by a low one is a valid pair, and both units are stepped
            // over: D83D DE00 passes as one character. A surrogate that reaches the next test has
            // no partner, including a high one at the very end.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            if (u >= 0xD800 && u <= 0xDFFF) return notAList("a text with a lone surrogate");
            if (u == 0) return notAList("a text with a NUL");
        }
        return fromUtf16(units);
    }

    // The references of a container: `length` of them (twice for a dictionary) at `start`.
    bool references(std::uint64_t at, std::uint64_t perEntry, std::uint64_t& length, std::uint64_t& start) const {
        if (!countAt(at, length, start)) return false;
        // The first test keeps the product from overflowing: length is then no larger than the
        // input, and it is multiplied by at most 2 * 8. Passing also makes the later reserve()
        // proportional to the input.
        return length <= table_ && fits(start, length * perEntry * referenceWidth_);
    }

    Result<Value> array(std::uint64_t index, std::uint64_t at, int depth) {
        std::uint64_t length, start;
        if (!references(at, 1, length, start)) return notAList("an array past the end");
        Array items;
        items.reserve(length);
        for (std::uint64_t i = 0; i < length; ++i) {
            std::uint64_t child = reference(start, i);
            auto item = object(child, depth + 1);
            if (!item) return item;
            // Comes after the child has been read, so the child's own count is complete when it is
            // added to this container's. It runs for each reference, so a shared child counts once
            // for every place it appears, though it is parsed once.
            if (!expansion_.add(index, child)) return tooLarge();
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }

    Result<Value> dictionary(std::uint64_t index, std::uint64_t at, int depth) {
        std::uint64_t length, start;
        if (!references(at, 2, length, start)) return notAList("a dictionary past the end");
        DictionaryBuilder entries;
        entries.reserve(length);
        for (std::uint64_t i = 0; i < length; ++i) {
            // All key references come first, then all value references in the same order. With
            // three entries, entry 1 has its key at position 1 and its value at position 3 + 1 =
            // 4.
            std::uint64_t keyIndex = reference(start, i), valueIndex = reference(start, length + i);
            auto key = object(keyIndex, depth + 1);
            if (!key) return key;
            if (!key->isText()) return notAList("a dictionary key is not a text");
            auto item = object(valueIndex, depth + 1);
            if (!item) return item;
            if (!expansion_.add(index, keyIndex) || !expansion_.add(index, valueIndex)) return tooLarge();
            entries.add(key->text(), std::move(*item));
        }
        return Value(entries.finish());
    }

    const std::uint8_t* bytes_;
    std::uint64_t size_;
    std::uint64_t objectsEnd_ = 0, table_ = 0, count_ = 0, top_ = 0;
    std::uint64_t offsetWidth_ = 0, referenceWidth_ = 0;
    std::vector<State> states_;
    std::vector<Value> values_;
    plistguard::ExpansionCount expansion_;
};

// The fewest bytes that hold `largest`: 255 needs 1, 256 needs 2, and 0 still takes 1. The loop
// stops at 8, before a shift by 64 bits, which would be undefined.
std::size_t widthFor(std::uint64_t largest) {
    std::size_t width = 1;
    while (width < 8 && (largest >> (8 * width)) != 0) ++width;
    return width;
}

void appendBigEndian(Bytes& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Objects are numbered depth first, each container before its contents; equal texts
// (dictionary keys above all) and containers shared by several places are stored once.
class Writer {
public:
    Result<Bytes> document(const Value& value) {
        // Object numbers from collect() start at 1, with 0 for a value that is left out. Inside a
        // container such a value is dropped, but the top one has nothing to stand in for it, so
        // the write fails. References and the trailer use the number less one.
        auto top = collect(value, 0);
        if (!top) return top.error();
        if (!*top) return cannotWrite("a property list cannot hold a null or an object");
        referenceWidth_ = widthFor(objects_.size());
        Bytes out(kMagic.begin(), kMagic.end());
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Entry& entry : objects_) {
            offsets.push_back(out.size());
            writeObject(out, entry);
        }
        std::uint64_t table = out.size();
        // Each offset is smaller than the table's position, so a width that holds the position
        // holds them all.
        std::size_t offsetWidth = widthFor(table);
        for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<std::uint8_t>(offsetWidth));
        out.push_back(static_cast<std::uint8_t>(referenceWidth_));
        appendBigEndian(out, objects_.size(), 8);
        appendBigEndian(out, *top - 1, 8);
        appendBigEndian(out, table, 8);
        return out;
    }

private:
    // One object to be written. The pointers lead into the caller's Value tree, which must stay
    // alive and unchanged until document() returns. Either `value` or `key` is set.
    struct Entry {
        const Value* value = nullptr;
        const std::string* key = nullptr;  // a dictionary key, stored as a text
        std::vector<std::uint64_t> references;
        std::size_t keys = 0;  // a dictionary's key references come first
    };

    // A negative or non-integer value under the key does not qualify, and the dictionary is then
    // written as an ordinary one.
    static bool isUid(const Value& value) {
        if (!value.isDictionary() || value.count() != 1) return false;
        const Value& uid = value[kUidKey];
        return uid.isInteger() && (uid.isUnsigned() || uid.integerValue() >= 0);
    }

    // The object number + 1 of a value, 0 when it is left out.
    Result<std::uint64_t> collect(const Value& value, int depth) {
        if (depth > plistguard::kMaxNesting) return cannotWrite("nested too deep");
        switch (value.type()) {
            case Value::Type::Nil:
            case Value::Type::Null:
            case Value::Type::Object: return std::uint64_t{0};
            case Value::Type::Text: return text(value.text(), &value, nullptr);
            case Value::Type::Array: {
                // Containers are told apart by address, not by content: two equal arrays built
                // separately are stored twice, one array held in two places once.
                auto [shared, isNew] = containers_.try_emplace(&value.array(), 0);
                if (!isNew) return shared->second;
                // The number is stored before the children are visited, because the recursion can
                // grow the map and invalidate `shared`. For the same reason objects_ is indexed
                // afresh each time: its entries move when the vector grows.
                std::uint64_t number = shared->second = add(&value);
                for (const Value& item : value.array()) {
                    auto child = collect(item, depth + 1);
                    if (!child) return child;
                    if (*child) objects_[number - 1].references.push_back(*child - 1);
                }
                return number;
            }
            case Value::Type::Dictionary: {
                if (isUid(value)) return add(&value);
                auto [shared, isNew] = containers_.try_emplace(&value.dictionary(), 0);
                if (!isNew) return shared->second;
                std::uint64_t number = shared->second = add(&value);
                std::vector<std::uint64_t> keys, items;
                for (const auto& [key, item] : value.dictionary()) {
                    auto child = collect(item, depth + 1);
                    if (!child) return child;
                    // The value is collected before its key, so an entry whose value is left out
                    // adds no key text to the list either.
                    if (!*child) continue;
                    auto keyNumber = text(key, nullptr, &key);
                    if (!keyNumber) return keyNumber;
                    keys.push_back(*keyNumber - 1);
                    items.push_back(*child - 1);
                }
                Entry& entry = objects_[number - 1];
                entry.keys = keys.size();
                entry.references = std::move(keys);
                entry.references.insert(entry.references.end(), items.begin(), items.end());
                return number;
            }
            default: return add(&value);
        }
    }

    // Numbers a text, reusing the earlier number when an equal one was seen, whether as a key or
    // as a value. The checks match what the reader refuses, and they let textObject() convert
    // without checking again.
    Result<std::uint64_t> text(const std::string& text, const Value* value, const std::string* key) {
        if (!utf8::isValid(text)) return cannotWrite("a text is not valid UTF-8");
        if (text.find('\0') != std::string::npos) return cannotWrite("a text holds a NUL");
        auto [it, inserted] = texts_.try_emplace(text, 0);
        if (inserted) it->second = add(value, key);
        return it->second;
    }

    std::uint64_t add(const Value* value, const std::string* key = nullptr) {
        Entry& entry = objects_.emplace_back();
        entry.value = value;
        entry.key = key;
        return objects_.size();
    }

    // The counterpart of Reader::countAt. A count of 14 fits in the marker; 15 does not, as that
    // nibble announces an integer object, so an array of 15 begins AF 10 0F.
    static void marker(Bytes& out, std::uint8_t kind, std::uint64_t count) {
        if (count < 0xF) {
            out.push_back(static_cast<std::uint8_t>(kind << 4 | count));
            return;
        }
        out.push_back(static_cast<std::uint8_t>(kind << 4 | 0xF));
        integer(out, count);
    }

    static void integer(Bytes& out, std::uint64_t value) {
        // The marker holds the width's power of two, which countr_zero recovers: 300 takes 2 bytes
        // and becomes 11 01 2C. One-, two- and four-byte forms read back as unsigned, so negative
        // numbers must not come through here.
        std::size_t width = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8;
        out.push_back(static_cast<std::uint8_t>(0x10 | std::countr_zero(width)));
        appendBigEndian(out, value, width);
    }

    static void textObject(Bytes& out, std::string_view text) {
        bool ascii = true;
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            marker(out, 0x5, text.size());
            out.insert(out.end(), text.begin(), text.end());
            return;
        }
        // The count must be in UTF-16 units, not UTF-8 bytes: "雪" is three bytes but one unit,
        // written 61 96 EA.
        std::u16string units = toUtf16(text);
        marker(out, 0x6, units.size());
        for (char16_t unit : units) appendBigEndian(out, unit, 2);
    }

    void writeObject(Bytes& out, const Entry& entry) const {
        if (entry.key) return textObject(out, *entry.key);
        const Value& value = *entry.value;
        switch (value.type()) {
            case Value::Type::Bool: out.push_back(value.boolValue() ? 0x09 : 0x08); break;
            case Value::Type::Integer:
                // Three forms keep the sign and kind on reading back. Unsigned values take sixteen
                // bytes with a zero high half, which the reader returns as unsigned; negative ones
                // take the full eight bytes, the width the reader treats as signed.
                if (value.isUnsigned()) {
                    out.push_back(0x14);
                    appendBigEndian(out, 0, 8);
                    appendBigEndian(out, value.unsignedValue(), 8);
                } else if (value.integerValue() < 0) {
                    out.push_back(0x13);
                    appendBigEndian(out, static_cast<std::uint64_t>(value.integerValue()), 8);
                } else {
                    integer(out, static_cast<std::uint64_t>(value.integerValue()));
                }
                break;
            case Value::Type::Real:
                out.push_back(0x23);
                appendBigEndian(out, std::bit_cast<std::uint64_t>(value.doubleValue()), 8);
                break;
            case Value::Type::Date:
                out.push_back(0x33);
                appendBigEndian(out,
                                std::bit_cast<std::uint64_t>(value.date().timeIntervalSince1970 -
                                                             plistguard::kSecondsFrom1970To2001),
                                8);
                break;
            case Value::Type::Text: textObject(out, value.text()); break;
            case Value::Type::Data:
                marker(out, 0x4, value.data().size());
                out.insert(out.end(), value.data().begin(), value.data().end());
                break;
            case Value::Type::Array:
                marker(out, 0xA, entry.references.size());
                // The references were settled in the first pass, so writing does not recurse and
                // each object is emitted once, in number order.
                for (std::uint64_t reference : entry.references) appendBigEndian(out, reference, referenceWidth_);
                break;
            case Value::Type::Dictionary: {
                if (isUid(value)) {
                    std::uint64_t uid = value[kUidKey].unsignedValue();
                    std::size_t width = widthFor(uid);
                    out.push_back(static_cast<std::uint8_t>(0x80 | (width - 1)));
                    appendBigEndian(out, uid, width);
                    break;
                }
                marker(out, 0xD, entry.keys);
                for (std::uint64_t reference : entry.references) appendBigEndian(out, reference, referenceWidth_);
                break;
            }
            default: break;
        }
    }

    std::vector<Entry> objects_;
    std::unordered_map<std::string, std::uint64_t> texts_;
    std::unordered_map<const void*, std::uint64_t> containers_;
    std::size_t referenceWidth_ = 1;
};

}  // namespace

// Looks at the header alone, so a true result does not mean that read() will succeed. Input
// shorter than the header gives false, since substr() clips to what is there.
bool isBinary(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

Result<Value> read(std::string_view bytes) { return Reader(bytes).document(); }

Result<Bytes> write(const Value& value) { return Writer().document(value); }

}  // namespace platform::binaryplist
