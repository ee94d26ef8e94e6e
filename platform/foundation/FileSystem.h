#pragma once
// Whole-file reads and writes, atomic replace, file dates and folder chores.
//
// Atomic replace writes a temporary file in the target's own folder (so the rename never
// crosses a file system), fsyncs it, renames it over the target and fsyncs the folder: a
// crash at any moment leaves the old content or the new one, never a torn file. A crash
// may leave the temporary behind (".<name>.tmp-XXXXXX"); removeStaleTemporaries() clears
// those for an owner that knows no other writer is running.
//
// A cache's copy (`Durability::Cache`) skips both fsyncs: readers and a killed process
// still see the old content or the new one, but a crash of the system may leave the file
// torn or empty, which a cache reads as missing. It spares the writer waiting for the disk.
//
// Files and folders made here are private to the user (0600, 0700): everything under the
// per-install home is the user's alone.
//
// Every operation answers a Result: failures are values of the "posix" or "file" domain.
// Any thread may call these; they block on the disk, so the main thread keeps to small
// files (settings, the response cache) and leaves big ones to a DispatchQueue.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class FileSystem {
public:
    using Path = std::filesystem::path;
    using Completion = std::function<void(Result<void>)>;
    static constexpr mode_t kPrivateFileMode = 0600;
    static constexpr mode_t kPrivateFolderMode = 0700;

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);

    static Result<Bytes> readFile(const Path& path);
    static Result<std::string> readText(const Path& path);
    // Plain write: creates or truncates the file, then writes.
    static Result<void> writeFile(const Path& path, std::string_view bytes);
    static Result<void> writeFile(const Path& path, const Bytes& bytes);
    enum class Durability { Disk, Cache };
    // Atomic replace (see the header comment); the new file gets `mode`.
    static Result<void> replaceAtomically(const Path& path, std::string_view bytes, mode_t mode = kPrivateFileMode,
                                          Durability durability = Durability::Disk);
    static Result<void> replaceAtomically(const Path& path, const Bytes& bytes, mode_t mode = kPrivateFileMode,
                                          Durability durability = Durability::Disk);
    static void removeStaleTemporaries(const Path& path);
    // The same for every file of a folder whose owner alone writes there.
    static void removeStaleTemporariesIn(const Path& folder);

    // With its parents, each made 0700; fine when it exists.
    static Result<void> createDirectory(const Path& path);
    // Copy and move fail when the destination exists, as the platform's file manager did.
    static Result<void> copyItem(const Path& from, const Path& to);
    static Result<void> moveItem(const Path& from, const Path& to);
    // A file, or a folder with everything in it. A missing item is an error.
    static Result<void> removeItem(const Path& path);
    // Renames the folder aside at once (its name is free again on return) and deletes it
    // on the background queue; `done` runs on the main run loop.
    static void removeInBackground(const Path& path, Completion done = {});

    // The response cache keeps an expiry in the modification date, so it may lie ahead.
    static Result<Date> modificationDate(const Path& path);
    static Result<void> setModificationDate(const Path& path, Date date);
    // The phone's "do not back up" flag; nothing backs up this home, so it only checks the
    // item exists.
    static Result<void> setExcludedFromBackup(const Path& path, bool excluded);

    // Bytes of the regular files under a folder (links are not followed).
    static Result<std::uint64_t> folderSize(const Path& folder);
    // Bytes an unprivileged writer can still use on the file system holding `path`.
    static Result<std::uint64_t> freeDiskSpace(const Path& path);
};

}  // namespace platform
