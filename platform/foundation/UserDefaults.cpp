/*
 * Holds the settings as one dictionary in memory and mirrors it to a property-list file. The
 * constructor loads the file once; after that reads are answered from memory and copy their result
 * out under the lock. A change encodes the whole dictionary and hands the bytes to saveLocked
 * while the lock is still held, so files are written in the order the changes were made.
 * fileIsCurrent_ links one save to the next: while it is false, even a change that alters nothing
 * writes the file again.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"

namespace platform {
namespace {

constexpr mode_t kFileMode = 0600;  // settings hold the signed-in user's key

std::filesystem::path standardFile() {
    std::string identifier = Bundle::main()->bundleIdentifier();
    // Without an identifier the file would be named just ".plist", so a fixed name stands in.
    if (identifier.empty()) identifier = "com.TavoVideo";
    return paths::preferences() / (identifier + ".plist");
}

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() { return sharedInstance<UserDefaults>(); }

UserDefaults::UserDefaults() : UserDefaults(standardFile()) {}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) { load(); }

// Runs from the constructor, before another thread can hold the store, and so takes no lock. A
// missing file is the normal first start and leaves the store empty.
void UserDefaults::load() {
    // Only this store writes its file, so temporaries of a save cut short by a crash are stale.
    FileSystem::removeStaleTemporaries(file_);
    if (!FileSystem::exists(file_)) return;
    auto stored = PropertyList::readFile(file_);
    if (stored && stored->isDictionary()) {
        values_ = stored->dictionary();
        return;
    }
    // The next save would replace the unreadable file, so it is renamed first to keep its
    // contents. The suffix is added to the whole name: "x.plist" becomes "x.plist.corrupt".
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    logWarning("defaults", "unreadable settings moved to " + aside.string());
}

// Returns a copy: a reference into values_ would outlive the lock and could change under the
// reader.
Value UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.get(key);
}

std::optional<std::string> UserDefaults::text(std::string_view key) const {
    Value v = object(key);
    if (v.isText() || v.isNumber()) return v.stringValue();
    return std::nullopt;
}

std::int64_t UserDefaults::integer(std::string_view key) const {
    Value v = object(key);
    return v.isText() || v.isNumber() ? v.integerValue() : 0;
}

// The check of the kind matters for dates: Value::doubleValue would give their seconds since 1970,
// while a stored date reads as 0 here.
double UserDefaults::real(std::string_view key) const {
    Value v = object(key);
    return v.isText() || v.isNumber() ? v.doubleValue() : 0;
}

bool UserDefaults::boolean(std::string_view key) const {
    Value v = object(key);
    return (v.isText() || v.isNumber()) && v.boolValue();
}

// The optional tells a stored empty dictionary from an absent key or another kind, for which
// Value::dictionary gives an empty one too.
std::optional<Dictionary> UserDefaults::dictionary(std::string_view key) const {
    Value v = object(key);
    if (!v.isDictionary()) return std::nullopt;
    return v.dictionary();
}

std::optional<Array> UserDefaults::array(std::string_view key) const {
    Value v = object(key);
    if (!v.isArray()) return std::nullopt;
    return v.array();
}

std::optional<Date> UserDefaults::date(std::string_view key) const {
    Value v = object(key);
    if (!v.isDate()) return std::nullopt;
    return v.date();
}

std::optional<Bytes> UserDefaults::data(std::string_view key) const {
    Value v = object(key);
    if (!v.isData()) return std::nullopt;
    return v.data();
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

Result<void> UserDefaults::set(std::string_view key, Value value) {
    // An object is not a "no value" but a caller's mistake: refuse it and keep the old value.
    if (value.isObject()) return Error{"plist", 3, "a property list cannot hold an object"};
    // Compared and stored in the form the file can hold, so that a value with nulls inside equals
    // its own stored form when it is set again.
    Value kept = PropertyList::representable(value);
    std::lock_guard lock(mutex_);
    const Value* current = values_.find(key);
    // Numbers compare by value, so setting 1.0 over a stored 1 counts as unchanged and the stored
    // integer stays. Removing an absent key is unchanged as well.
    const bool unchanged = current ? *current == kept : kept.isNil();
    if (unchanged && fileIsCurrent_) return {};
    // The change is made on a copy, so a refused encoding leaves values_ as it was. Memory takes
    // the copy before the disk write, which is why a failed save still keeps the new value for
    // this run.
    Dictionary next = values_;
    next.set(key, std::move(kept));
    auto bytes = PropertyList::write(Value(next), PropertyList::Format::Binary);
    if (!bytes) {
        // A value the file cannot hold (a server's id with a NUL in it) is refused where it
        // enters, and the key keeps its old value: taken, it would fail every later save
        // of every other key.
        logError("defaults", "setting refused: " + bytes.error().message);
        return bytes.error();
    }
    values_ = std::move(next);
    return saveLocked(*bytes);
}

Result<void> UserDefaults::remove(std::string_view key) { return set(key, Value()); }

// A key that is absent, or listed a second time, is skipped. The lock is held from the first
// removal to the save, so no reader sees half of the keys gone.
Result<void> UserDefaults::remove(std::span<const std::string_view> keys) {
    std::lock_guard lock(mutex_);
    bool changed = false;
    for (std::string_view key : keys) {
        if (!values_.find(key)) continue;
        values_.set(key, Value());
        changed = true;
    }
    if (!changed && fileIsCurrent_) return {};
    auto bytes = PropertyList::write(Value(values_), PropertyList::Format::Binary);
    if (!bytes) return bytes.error();
    return saveLocked(*bytes);
}

// The caller holds mutex_ and passes the encoding of the current values_; otherwise fileIsCurrent_
// would vouch for a file with other contents.
Result<void> UserDefaults::saveLocked(const Bytes& bytes) {
    auto saved = FileSystem::replaceAtomically(file_, bytes, kFileMode);
    fileIsCurrent_ = bool(saved);
    if (!saved) logError("defaults", "cannot save settings: " + saved.error().message);
    return saved;
}

}  // namespace platform
