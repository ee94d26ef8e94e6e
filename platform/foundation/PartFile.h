#pragma once
// A hidden file that a writer fills before it gets its real name: "." first, ".part" last
// (a movie being encoded, a movie being copied in). The writer holds it under an exclusive
// lock (flock) for as long as it has it open, and the lock goes with the process: a part
// file nobody holds is a leftover of a writer that died (a kill -9 while recording or
// copying) and will never be finished. removeAbandoned takes exactly those away, never one
// that a live writer, in this process or another, still owns.
//
// The writer removes or renames its part file itself before it lets go, so a part file is
// never unlocked while its writer lives. Any thread.

#include <filesystem>

#include "platform/foundation/Error.h"

namespace platform {

class PartFile {
public:
    // Makes the file (it must not exist yet, and a link there is never followed), empty, and
    // locked by the new object.
    static Result<PartFile> create(const std::filesystem::path& path);
    // Whether a name is that of a part file.
    static bool isPartFileName(const std::string& name);
    // Removes from `folder` the part files that no writer holds; answers how many went.
    static int removeAbandoned(const std::filesystem::path& folder);

    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&& other) noexcept;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    // Lets the lock go; the file stays as it is.
    ~PartFile();

    const std::filesystem::path& path() const { return path_; }
    // Open for reading and writing.
    int descriptor() const { return fd_; }

private:
    PartFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace platform
