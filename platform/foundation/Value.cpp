/*
 * Implements a value of varying kind, the insertion-ordered dictionary it can hold, and the
 * conversions between texts and numbers. A dictionary keeps its entries in one vector and, from
 * kIndexedFrom entries up, a hash index of positions beside it; smaller ones are scanned.
 * DictionaryBuilder appends without look-ups, so its finish must fold repeated keys and build the
 * index before the dictionary is read. Copies share an index until one of them adds a key, and
 * values share arrays and dictionaries until mutable access. Reads of the wrong kind give nil,
 * zero or something empty instead of failing.
 */
#include "platform/foundation/Value.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/foundation/Text.h"

namespace platform {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Converting a double outside the range is undefined, so the ends are caught first. INT64_MAX has
// no exact double: the literal is 2^63, already one too many, hence the >=. Inside the range the
// fraction is cut toward zero, so -3.9 gives -3.
std::int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

const Array& emptyArray() {
    static const Array a;
    return a;
}
const Dictionary& emptyDictionary() {
    static const Dictionary d;
    return d;
}

}  // namespace

// One constant object for the whole run, so that look-ups returning a reference have something to
// refer to on a miss.
const Value& nilValue() {
    static const Value nil;
    return nil;
}

// MARK: - Dictionary

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    // Goes through set, so a repeated key takes its last value and a nil value removes the key.
    for (const auto& [key, value] : entries) set(key, value);
}

// An index that its dictionary still changes in place is copied; a frozen one is shared.
std::shared_ptr<Dictionary::Slots> Dictionary::slotsToShare() const {
    return ownsSlots_ && slots_ ? std::make_shared<Slots>(*slots_) : slots_;
}

// The flag is copied with the index: a dictionary that may write its table gets a table of its own
// in the copy, while a frozen table stays frozen for both.
Dictionary::Dictionary(const Dictionary& other)
    : entries_(other.entries_), slots_(other.slotsToShare()), ownsSlots_(other.ownsSlots_) {}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    // The copy is complete before anything here is replaced, so an exception while copying leaves
    // this dictionary as it was.
    if (this != &other) *this = Dictionary(other);
    return *this;
}

// Makes no index yet, but the capacity set here decides how large allocateIndex makes the table
// later.
void Dictionary::reserve(std::size_t n) { entries_.reserve(n); }

namespace {

// The index keeps pairs of (position + 1, hash) in one vector, so growing it rehashes no key.
// Keys are short: eight bytes at a time, each mixed by one multiplication.
std::uint32_t hashOf(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    // The length is part of the hash because the tail is padded with zeros: without it "a" and "a"
    // followed by a NUL would hash alike.
    std::uint64_t hash = key.size() * kMultiplier;
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + at, 8);
        hash = (hash ^ word) * kMultiplier;
        // A multiplication carries bits upward only, so the high bits are folded back down. The
        // last such step matters too, since probe picks the slot from the low bits.
        hash ^= hash >> 29;
    }
    std::uint64_t tail = 0;
    if (at < key.size()) std::memcpy(&tail, key.data() + at, key.size() - at);
    hash = (hash ^ tail) * kMultiplier;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
}

// The slot that holds `key` (its hash given), or the free slot where it would go: one walk
// serves both the look-up and the insertion that follows a miss.
std::size_t probe(const std::vector<std::uint32_t>& slots, const std::vector<Dictionary::Entry>& entries,
                  std::string_view key, std::uint32_t hash) {
    // The vector holds two numbers a slot, so 64 numbers make 32 slots and a mask of 31; a hash of
    // 70 starts at slot 6. The walk ends because the table is at most half full, so it meets a
    // free slot even when the key is absent.
    const std::size_t mask = slots.size() / 2 - 1;
    std::size_t slot = hash & mask;
    for (; slots[2 * slot]; slot = (slot + 1) & mask)
        if (slots[2 * slot + 1] == hash && entries[slots[2 * slot] - 1].first == key) break;
    return slot;
}

}  // namespace

// A free slot holds 0, so subtracting 1 gives the -1 of a miss without a separate check; a slot
// holding 5 means position 4.
std::ptrdiff_t Dictionary::positionOf(std::string_view key) const {
    if (!slots_) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    const std::size_t slot = probe(*slots_, entries_, key, hashOf(key));
    return static_cast<std::ptrdiff_t>((*slots_)[2 * slot]) - 1;
}

// Call it before writing to the index, and only when there is one. A frozen table may serve other
// dictionaries, whose look-ups would go wrong if it changed, so it is copied first.
Dictionary::Slots& Dictionary::ownSlots() {
    if (!ownsSlots_) {
        slots_ = std::make_shared<Slots>(*slots_);
        ownsSlots_ = true;
    }
    return *slots_;
}

// Returns the position itself when the key is new, or the earlier position that already holds the
// key and then changes nothing. foldRepeatedKeys finds its repeats by this difference.
std::size_t Dictionary::index(std::size_t position, std::uint32_t hash) {
    Slots& slots = ownSlots();
    const std::size_t slot = probe(slots, entries_, entries_[position].first, hash);
    if (slots[2 * slot]) return slots[2 * slot] - 1;
    slots[2 * slot] = static_cast<std::uint32_t>(position + 1);
    slots[2 * slot + 1] = hash;
    return position;
}

// A power of two, so that masking a hash reaches every slot; at most half full.
void Dictionary::allocateIndex() {
    // For a capacity of 20, doubling gives 40 and rounding up gives 64 slots, thus 128 numbers,
    // all 0 for free.
    slots_ = std::make_shared<Slots>(2 * std::bit_ceil(2 * std::max(entries_.size(), entries_.capacity())), 0);
    ownsSlots_ = true;
}

// Growing keeps the indexed positions with their hashes: only the entries appended since
// are hashed. After a removal (which clears the index) every entry is indexed anew. The
// table is sized for the entries' capacity, so a reserved dictionary is indexed once.
void Dictionary::rebuildIndex() {
    // Old positions are carried over unchecked, so a caller that has shifted entries must reset
    // slots_ first.
    const std::shared_ptr<const Slots> previous = std::move(slots_);
    slots_.reset();
    if (entries_.size() < kIndexedFrom) return;
    allocateIndex();
    Slots& slots = *slots_;
    std::size_t mask = slots.size() / 2 - 1, indexed = 0;
    if (previous) {
        const Slots& old = *previous;
        for (std::size_t pair = 0; pair < old.size(); pair += 2) {
            if (!old[pair]) continue;
            // The stored hash gives the place in the new table. No keys are compared, since those
            // in the old table are known to differ.
            std::size_t slot = old[pair + 1] & mask;
            while (slots[2 * slot]) slot = (slot + 1) & mask;
            slots[2 * slot] = old[pair];
            slots[2 * slot + 1] = old[pair + 1];
            ++indexed;
        }
    }
    // The old table covered the first entries without a gap, so the number carried over is also
    // the first position still to index.
    for (std::size_t i = indexed; i < entries_.size(); ++i) index(i, hashOf(entries_[i].first));
}

namespace {

// Positions + 1 are kept in 32 bits, and 0 marks a free slot.
void checkRoomAfter(std::size_t entries) {
    // Checked before the entry is added, so a refusal leaves the dictionary unchanged.
    if (entries >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("a dictionary cannot hold more than 2^32 - 2 entries");
}

}  // namespace

// The index does not learn of this entry, so look-ups have to wait for foldRepeatedKeys. The
// reference holds until the next addition, which may move the entries.
Dictionary::Entry& Dictionary::appendUnindexed() {
    checkRoomAfter(entries_.size());
    return entries_.emplace_back();
}

// The caller must know that the key is new. A repeat would stay in the entries, yet look-ups would
// still find the earlier one.
void Dictionary::append(std::string key, Value value) {
    checkRoomAfter(entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    if (entries_.size() < kIndexedFrom) return;
    // Grows when more than half the slots would be taken: 64 slots serve 32 entries, and the 33rd
    // makes a larger table.
    if (!slots_ || 2 * entries_.size() > slots_->size() / 2)
        rebuildIndex();
    else
        index(entries_.size() - 1, hashOf(entries_.back().first));
}

// Entries appended without look-ups are indexed once; a repeated key's last value moves to
// its first entry and the later entries go. Repeats are rare (no writer makes them), so
// the index is built once more after them rather than kept in step with the removals.
void Dictionary::foldRepeatedKeys() {
    slots_.reset();
    std::vector<std::size_t> repeats;
    // Moves the value alone and leaves the later entry's key in place, so the search can go on.
    // Positions arrive in rising order, which the removal below relies on.
    auto fold = [&](std::size_t position, std::size_t first) {
        if (first == position) return;
        entries_[first].second = std::move(entries_[position].second);
        repeats.push_back(position);
    };
    if (entries_.size() < kIndexedFrom) {
        // The scan finds the entry itself at the latest, so the position is not negative here.
        for (std::size_t i = 1; i < entries_.size(); ++i)
            fold(i, static_cast<std::size_t>(positionOf(entries_[i].first)));
    } else {
        allocateIndex();
        // Each key's slot is a likely cache miss in a large table: the slots of the next
        // keys are fetched while this one is indexed.
        constexpr std::size_t kAhead = 8;
        const Slots& slots = *slots_;
        const std::size_t mask = slots.size() / 2 - 1;
        std::uint32_t hashes[kAhead];
        auto fetch = [&](std::size_t position) {
            const std::uint32_t hash = hashOf(entries_[position].first);
            __builtin_prefetch(&slots[2 * (hash & mask)]);
            hashes[position % kAhead] = hash;
        };
        for (std::size_t i = 0; i < kAhead && i < entries_.size(); ++i) fetch(i);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Read before the next fetch: position i + 8 uses the same place among the eight
            // hashes and would overwrite this one.
            const std::uint32_t hash = hashes[i % kAhead];
            if (i + kAhead < entries_.size()) fetch(i + kAhead);
            fold(i, index(i, hash));
        }
    }
    if (repeats.empty()) return;
    // Closes the gaps in one pass. With repeats at 2 and 4 among six entries, entry 3 moves to 2
    // and entry 5 to 3, and everything from 4 on is erased.
    std::size_t kept = repeats.front(), next = 0;
    for (std::size_t i = repeats.front(); i < entries_.size(); ++i) {
        if (next < repeats.size() && repeats[next] == i)
            ++next;
        else
            entries_[kept++] = std::move(entries_[i]);
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // The positions have shifted, and rebuildIndex would carry the old ones over if the table were
    // still there.
    slots_.reset();
    rebuildIndex();
}

// Order counts, unlike in operator==, because an index can be shared only where equal keys stand
// at equal positions.
bool Dictionary::hasKeysOf(const Dictionary& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first != other.entries_[i].first) return false;
    return true;
}

// The pointer holds until entries are added or removed. It may point to a nil value, which
// operator[] and the builder can leave behind; null alone means that the key is absent.
const Value* Dictionary::find(std::string_view key) const {
    std::ptrdiff_t position = positionOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

Value* Dictionary::find(std::string_view key) {
    std::ptrdiff_t position = positionOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nilValue();
}

// Stores no nil: a nil value takes the key out, and an absent key then stays absent.
void Dictionary::set(std::string_view key, Value value) {
    if (value.isNil())
        remove(key);
    else
        (*this)[key] = std::move(value);
}

// A key that is new goes to the free slot the look-up ended on, hashed and walked once,
// unless the table has to grow for it.
Value& Dictionary::operator[](std::string_view key) {
    // The slower path serves a dictionary without an index, a table that one more entry would fill
    // past half, and the largest size, where append throws.
    if (!slots_ || 2 * (entries_.size() + 1) > slots_->size() / 2 ||
        entries_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
        if (Value* existing = find(key)) return *existing;
        append(std::string(key), Value());
        return entries_.back().second;
    }
    const std::uint32_t hash = hashOf(key);
    const std::size_t slot = probe(*slots_, entries_, key, hash);
    if (const std::uint32_t held = (*slots_)[2 * slot]) return entries_[held - 1].second;
    entries_.emplace_back(std::string(key), Value());
    // Taken only now, so that finding an existing key does not copy a shared index. The slot
    // number stays right because the copy has the same layout.
    Slots& slots = ownSlots();
    slots[2 * slot] = static_cast<std::uint32_t>(entries_.size());
    slots[2 * slot + 1] = hash;
    return entries_.back().second;
}

// Keeps the order of the remaining entries.
bool Dictionary::remove(std::string_view key) {
    std::ptrdiff_t position = positionOf(key);
    if (position < 0) return false;
    entries_.erase(entries_.begin() + position);
    // Every later position shifts; removal is linear already, so the index is rebuilt.
    if (slots_) {
        slots_.reset();
        rebuildIndex();
    }
    return true;
}

// Values of the other dictionary win. Keys present in both keep their place here, and new ones
// follow in the other's order.
void Dictionary::merge(const Dictionary& other) {
    for (const auto& [key, value] : other) set(key, value);
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) result.push_back(entry.first);
    return result;
}

void Dictionary::appendUnchecked(std::string key, Value value) { append(std::move(key), std::move(value)); }

// Order does not count. With equal sizes and no repeated keys, finding each entry in the other
// dictionary is enough.
bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    for (const auto& [key, value] : entries_) {
        const Value* theirs = other.find(key);
        if (!theirs || *theirs != value) return false;
    }
    return true;
}

// MARK: - DictionaryBuilder

void DictionaryBuilder::add(std::string key, Value value) {
    add() = Dictionary::Entry(std::move(key), std::move(value));
}

Dictionary::Entry& DictionaryBuilder::add() { return dictionary_.appendUnindexed(); }

// A finished dictionary's index is frozen: the records of a list share one.
Dictionary DictionaryBuilder::finish() {
    // Folding comes first, since building the index marks it as owned and would undo the freeze
    // below. The exchange leaves the builder empty for the next dictionary.
    dictionary_.foldRepeatedKeys();
    dictionary_.ownsSlots_ = false;
    return std::exchange(dictionary_, Dictionary());
}

// A sibling holds no repeated key (it was folded), so neither does a dictionary with its
// keys; positions and hashes being the same, so is the index, which the sibling shares.
Dictionary DictionaryBuilder::finish(const Dictionary& sibling) {
    // Different keys, or the same in another order, take the ordinary way with its own folding and
    // index.
    if (!dictionary_.hasKeysOf(sibling)) return finish();
    dictionary_.slots_ = sibling.slotsToShare();
    dictionary_.ownsSlots_ = false;
    return std::exchange(dictionary_, Dictionary());
}

// MARK: - Text conversions

std::int64_t integerValueOfText(std::string_view text) {
    // Reads the leading integer and ignores what follows: " -12abc" gives -12, and a text without
    // leading digits gives 0. Numbers out of range stop at the nearest end of the range.
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate as a negative number so INT64_MIN is reachable without overflow.
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (overflow) continue;
        // Tests whether the next step would pass INT64_MIN. From -922337203685477580 a digit 8 is
        // taken and reaches it exactly; for a digit 9 the bound is -922337203685477579, so the
        // step is refused.
        if (value < (min + digit) / 10) {
            overflow = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (overflow) return negative ? min : std::numeric_limits<std::int64_t>::max();
    if (negative) return value;
    // A text of 9223372036854775808 gets here as INT64_MIN without the overflow flag; its negation
    // does not fit, so it becomes INT64_MAX.
    return value == min ? std::numeric_limits<std::int64_t>::max() : -value;
}

double doubleValueOfText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // strtod needs a terminating NUL, which a string view does not promise. It stops at the first
    // character that does not fit, so "1.5 km" gives 1.5.
    std::string copy(text.substr(i));
    const char* begin = copy.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    if (end == begin) return 0;
    if (std::isnan(d)) return 0;  // "nan" is not a number the platform reads
    return d;
}

// Judges by the first character after blanks, one sign and leading zeros: "007" and "-1" are true,
// while "0.5" is false because the point follows the zero.
bool boolValueOfText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string decimalText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Whole numbers below 1e15 are exact in a double and fit a long long, so 3.0 prints as "3"
    // with no exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    // Gives the shortest text that reads back as the same double, so 0.1 stays "0.1"; the buffer
    // has ample room for it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// MARK: - Value

Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}

// The unsigned form is used only above INT64_MAX. The other methods count on that: such a value is
// true, reads as INT64_MAX when signed and equals no signed integer.
Value::Value(unsigned long long i) {
    constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    if (i > max)
        storage_.emplace<kUnsignedIndex>(i);
    else
        storage_ = static_cast<std::int64_t>(i);
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_);
        case Type::Integer: return isUnsigned() || std::get<std::int64_t>(storage_) != 0;
        case Type::Real: return std::get<double>(storage_) != 0;
        case Type::Text: return boolValueOfText(std::get<std::string>(storage_));
        default: return false;
    }
}

std::int64_t Value::integerValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_) ? 1 : 0;
        case Type::Integer:
            return isUnsigned() ? std::numeric_limits<std::int64_t>::max() : std::get<std::int64_t>(storage_);
        case Type::Real: return clampToInt64(std::get<double>(storage_));
        case Type::Text: return integerValueOfText(std::get<std::string>(storage_));
        default: return 0;
    }
}

// Stops at the ends of int instead of wrapping: 3000000000 gives 2147483647.
int Value::intValue() const {
    std::int64_t v = integerValue();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_) ? 1 : 0;
        case Type::Integer:
            return isUnsigned() ? static_cast<double>(std::get<kUnsignedIndex>(storage_))
                                : static_cast<double>(std::get<std::int64_t>(storage_));
        case Type::Real: return std::get<double>(storage_);
        case Type::Text: return doubleValueOfText(std::get<std::string>(storage_));
        // Dates convert here, to seconds since 1970, but integerValue gives 0 for them.
        case Type::Date: return std::get<Date>(storage_).timeIntervalSince1970;
        default: return 0;
    }
}

std::uint64_t Value::unsignedValue() const {
    if (isUnsigned()) return std::get<kUnsignedIndex>(storage_);
    if (isReal()) {
        double d = std::get<double>(storage_);
        // Written as a negated comparison so that NaN, which fails every ordering test, gives 0
        // along with the negatives. The bound below is 2^64, the first double too large to
        // convert.
        if (!(d > 0)) return 0;
        if (d >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(d);
    }
    std::int64_t i = integerValue();
    return i < 0 ? 0 : static_cast<std::uint64_t>(i);
}

std::string Value::stringValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(storage_) ? "1" : "0";
        case Type::Integer:
            return isUnsigned() ? std::to_string(std::get<kUnsignedIndex>(storage_))
                                : std::to_string(std::get<std::int64_t>(storage_));
        case Type::Real: return decimalText(std::get<double>(storage_));
        case Type::Text: return std::get<std::string>(storage_);
        default: return std::string();
    }
}

// For another kind the reference is to a constant empty text. Otherwise it points into this value
// and must not be kept past a change to it.
const std::string& Value::text() const {
    static const std::string empty;
    return isText() ? std::get<std::string>(storage_) : empty;
}

const Bytes& Value::data() const {
    static const Bytes empty;
    return isData() ? *std::get<std::shared_ptr<const Bytes>>(storage_) : empty;
}

Date Value::date() const { return isDate() ? std::get<Date>(storage_) : Date{}; }

const Array& Value::array() const { return isArray() ? *std::get<std::shared_ptr<Array>>(storage_) : emptyArray(); }

const Dictionary& Value::dictionary() const {
    return isDictionary() ? *std::get<std::shared_ptr<Dictionary>>(storage_) : emptyDictionary();
}

std::shared_ptr<Object> Value::object() const {
    return isObject() ? std::get<std::shared_ptr<Object>>(storage_) : nullptr;
}

// Another kind is replaced by an empty array, losing its old content. An array shared with other
// values is copied first, so that they do not see the change; nested containers stay shared until
// they are changed in turn.
Array& Value::mutableArray() {
    if (!isArray()) {
        storage_ = std::make_shared<Array>();
    } else {
        auto& shared = std::get<std::shared_ptr<Array>>(storage_);
        if (shared.use_count() > 1) shared = std::make_shared<Array>(*shared);
    }
    return *std::get<std::shared_ptr<Array>>(storage_);
}

// Detaches in the same way as mutableArray. The reference is meant for immediate use: a copy of
// this value made later shares the dictionary it points to.
Dictionary& Value::mutableDictionary() {
    if (!isDictionary()) {
        storage_ = std::make_shared<Dictionary>();
    } else {
        auto& shared = std::get<std::shared_ptr<Dictionary>>(storage_);
        if (shared.use_count() > 1) shared = std::make_shared<Dictionary>(*shared);
    }
    return *std::get<std::shared_ptr<Dictionary>>(storage_);
}

// Chained look-ups need no checks between them: a missing key gives nil, and a look-up in nil
// gives nil again.
const Value& Value::operator[](std::string_view key) const {
    return isDictionary() ? dictionary().get(key) : nilValue();
}

const Value& Value::at(std::size_t index) const {
    const Array& a = array();
    return index < a.size() ? a[index] : nilValue();
}

std::size_t Value::count() const {
    switch (type()) {
        case Type::Array: return array().size();
        case Type::Dictionary: return dictionary().size();
        // Texts count in UTF-16 units, so a character outside the basic plane, such as an emoji,
        // counts as 2.
        case Type::Text: return utf16Length(text());
        default: return 0;
    }
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        if (isReal() || other.isReal()) return doubleValue() == other.doubleValue();
        // Compared by stored form, because integerValue would turn a large unsigned number into
        // INT64_MAX and make it equal to that.
        if (isUnsigned() || other.isUnsigned()) return storage_ == other.storage_;
        return integerValue() == other.integerValue();
    }
    if (type() != other.type()) return false;
    // Data, arrays and dictionaries are held by pointer, so they are compared by content here;
    // comparing the storage would ask whether they are the same object, as it does for objects.
    switch (type()) {
        case Type::Data: return data() == other.data();
        case Type::Array: return array() == other.array();
        case Type::Dictionary: return dictionary() == other.dictionary();
        default: return storage_ == other.storage_;
    }
}

}  // namespace platform
