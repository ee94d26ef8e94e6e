#pragma once
// One JSON value kept in one file: the small states the platform services keep between
// runs (the push token, the badge, permission decisions, scheduled notifications).
//
// A write replaces the file atomically (FileSystem::replaceAtomically), so a crash or a
// full disk leaves the previous state whole; the file is readable by its user only. A
// missing file reads as its error; a file that is not JSON reads as an error of the "json"
// domain, with one log line, and is replaced by the next write. Main thread only.

#include <filesystem>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class StateFile {
public:
    explicit StateFile(std::filesystem::path path) : path_(std::move(path)) {}

    // The file of `name` in the services' own folder (Library/Services of the home).
    static StateFile named(std::string_view name);

    // The stored value, or why there is none (no file yet, an unreadable or damaged one).
    Result<Value> read() const;
    // The failure (also logged) when the value could not be stored; the old file stays.
    Result<void> write(const Value& value) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform
