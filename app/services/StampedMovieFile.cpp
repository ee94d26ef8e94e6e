/*
 * Gives finished movies a name without replacing a file that has it. copyIn fills a hidden part
 * file in the target folder and hands it to keep, which asks freePath for a candidate and claims
 * it with a hard link; since another writer may claim it between those two steps, keep goes back
 * for a new candidate.
 */
#include "app/services/StampedMovieFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/foundation/PartFile.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

platform::Error fileError(const std::error_code& error) { return {"file", error.value(), error.message()}; }

// A name may stay taken for good only so many times in a row (a folder full of one
// second's files is no longer a race).
constexpr int kMostNameAttempts = 100;

// Copies running at once each get a part file of their own.
std::atomic<unsigned> nextCopy{0};

// Writes from target's current offset and leaves target open for its owner. A failed read or write
// ends the copy, with the bytes already written left in place.
platform::Result<void> copyInto(const fs::path& source, int target) {
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return platform::Error::posix("cannot read " + source.string());
    std::vector<char> buffer(1 << 18);
    platform::Result<void> outcome;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) outcome = platform::Error::posix("cannot read " + source.string());
        if (got <= 0) break;
        // write may take fewer bytes than asked: if 100000 of 262144 go out, the next round sends
        // the remaining 162144 from that offset.
        for (ssize_t written = 0; outcome && written < got;) {
            const ssize_t put = ::write(target, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) outcome = platform::Error::posix("cannot write the copy of " + source.string());
            written += std::max<ssize_t>(put, 0);
        }
        if (!outcome) break;
    }
    ::close(from);
    return outcome;
}

}  // namespace

fs::path StampedMovieFile::freePath(const fs::path& folder, const std::string& stamp, const std::string& extension) {
    const std::string dot = extension.empty() ? "" : "." + extension;
    std::error_code error;
    fs::path path = folder / (stamp + dot);
    // symlink_status looks at the link itself, so a dangling link counts as taken too. With
    // "a.mp4" and "a_2.mp4" present, the body runs for 2 and 3 and the result is "a_3.mp4".
    for (int n = 2; fs::exists(fs::symlink_status(path, error)); ++n)
        path = folder / (stamp + "_" + std::to_string(n) + dot);
    return path;
}

platform::Result<fs::path> StampedMovieFile::keep(const fs::path& finished, const fs::path& folder,
                                                  const std::string& stamp, const std::string& extension) {
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        const fs::path target = freePath(folder, stamp, extension);
        std::error_code error;
        fs::create_hard_link(finished, target, error);
        if (error == std::errc::file_exists) continue;  // taken since it was found free
        if (error) return fileError(error);
        // Both names now lead to the same file, so dropping the old one loses no data, and a
        // failure to drop it still leaves the result a success.
        fs::remove(finished, error);
        return target;
    }
    return platform::Error{"file", EEXIST, "no free name for " + stamp};
}

platform::Result<fs::path> StampedMovieFile::copyIn(const fs::path& source, const fs::path& folder,
                                                    const std::string& stamp) {
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return platform::Error{"file", ENOENT, "no movie at " + source.string()};
    std::string extension = source.extension().string();
    // freePath adds the dot itself, so ".mp4" is passed on as "mp4".
    if (!extension.empty()) extension.erase(0, 1);
    // Locked while it is filled: a sweep of leftovers takes it only when this process died.
    auto hidden = platform::PartFile::create(folder / ("." + stamp + "-" + std::to_string(nextCopy++) + ".part"));
    if (!hidden) return hidden.error();
    auto kept = copyInto(source, hidden->descriptor());
    auto named = kept ? keep(hidden->path(), folder, stamp, extension) : platform::Result<fs::path>(kept.error());
    if (!named.ok()) fs::remove(hidden->path(), error);
    return named;
}

}  // namespace tavo
