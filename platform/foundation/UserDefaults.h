#pragma once
// The per-install key-value store of property-list values (texts, numbers, bools, dates,
// data, dictionaries, arrays).
//
// standard() keeps its values in paths::preferences()/"<bundle id>.plist", a binary
// property list of mode 0600. Every set or remove writes the whole file through at once
// by atomic replace, so a crash at any moment leaves the previous or the new content and
// synchronize() has nothing left to do. Setting nil or null removes the key (a property
// list holds no null); nulls and objects inside a value are left out, in memory as on
// disk, so a value reads back the same after a restart. An object itself is refused, and
// so is a value the file cannot hold. A file that cannot be read is moved aside to
// "<name>.corrupt" and the store starts empty.
//
// Any thread: one lock guards the values and orders the writes.

#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class UserDefaults {
public:
    // The app's store; dropped by platform::testing::resetWorld().
    static std::shared_ptr<UserDefaults> standard();

    UserDefaults();  // the app's file
    explicit UserDefaults(std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& filePath() const { return file_; }

    Value object(std::string_view key) const;  // nil when absent
    // Typed reads with the platform's conversions:
    // text: a text, or the decimal text of a number; nothing for other kinds.
    std::optional<std::string> text(std::string_view key) const;
    // integer, real, bool: from a number or the leading number of a text; else 0 / false
    // (a text is true when it starts with Y, y, T, t or a non-zero digit).
    std::int64_t integer(std::string_view key) const;
    double real(std::string_view key) const;
    bool boolean(std::string_view key) const;
    // Containers, dates and data only when the stored value is of that kind.
    std::optional<Dictionary> dictionary(std::string_view key) const;
    std::optional<Array> array(std::string_view key) const;
    std::optional<Date> date(std::string_view key) const;
    std::optional<Bytes> data(std::string_view key) const;
    Dictionary dictionaryRepresentation() const;

    // Writes through at once. A value the file cannot hold (a text with a NUL, or not
    // UTF-8) is refused: the key keeps its old value and every other key keeps saving. On
    // a failed write the value stays set in memory for this run and the error is logged
    // and returned. Setting the value a key already holds writes nothing (answers repeat
    // settings on the main thread while a video opens), unless an earlier write failed:
    // then the whole file is written again.
    Result<void> set(std::string_view key, Value value);
    Result<void> remove(std::string_view key);
    // Removes every key in one write, so a crash leaves all of them or none: for changes
    // whose keys only mean something together (a sign-out).
    Result<void> remove(std::span<const std::string_view> keys);
    // Kept for callers of the platform's interface: every change is already on disk.
    bool synchronize() { return true; }

private:
    void load();
    Result<void> saveLocked(const Bytes& bytes);

    const std::filesystem::path file_;
    mutable std::mutex mutex_;  // guards values_ and the file: any thread reads and writes
    Dictionary values_;
    bool fileIsCurrent_ = true;  // the file holds values_; false after a failed write
};

}  // namespace platform
