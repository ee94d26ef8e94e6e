/*
 * Wraps POSIX calls and std::filesystem so that failures come back as Result values instead of
 * exceptions from the calls made here. Reads and writes go through a FileDescriptor, which closes
 * on every return path, and writes share writeAll. Atomic replacement and the two stale-file
 * cleaners are tied together by one temporary naming scheme. Moving falls back on copying and
 * removing, while background removal renames first, deletes on a DispatchQueue and reports through
 * the main run loop. The functions keep no state between calls.
 */
#include "platform/foundation/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Shared by replaceAtomically, which puts it in temporary names, and both cleaners, which search
// for it; they must agree or leftovers go unrecognised.
constexpr std::string_view kTemporaryMark = ".tmp-";

// Sole owner of a descriptor. Copying is deleted because two owners would close the same number
// twice, perhaps hitting a file opened in between.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Leaves -1 behind, so the destructor does nothing and the caller must close the returned
    // descriptor.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Loops because write may accept only part of the data: if 4 of 10 bytes go out, the view shrinks
// to the remaining 6. Empty input succeeds without a call.
Result<void> writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return Error::posix("write " + path.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// The view borrows the vector's storage, so it must not outlive `bytes` or a change to its size.
std::string_view asText(const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Error fileError(const std::string& what, const std::error_code& ec) {
    return Error{"posix", ec.value(), what + ": " + ec.message()};
}

// A bare name such as "a.txt" has an empty parent, which could not be opened as a folder; "."
// stands for it.
fs::path folderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

Result<void> syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return Error::posix("open " + folder.string());
    if (::fsync(fd.get()) != 0) return Error::posix("fsync " + folder.string());
    return {};
}

}  // namespace

// Uses symlink_status, so a link counts as existing even when its target is gone. Copy, move and
// remove rely on this to see the link itself.
bool FileSystem::exists(const Path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Unlike exists, this follows links: a link to a folder answers true. A failed lookup answers
// false.
bool FileSystem::isDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Result<Bytes> FileSystem::readFile(const Path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return Error::posix("open " + path.string());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Error::posix("stat " + path.string());
    // Opening a folder read-only succeeds, so it is turned away here with an explicit EISDIR;
    // fstat succeeded and errno holds nothing useful.
    if (S_ISDIR(info.st_mode)) return Error::posix("read " + path.string(), EISDIR);
    Bytes bytes;
    // The size is only a hint to spare regrowth. The loop reads until read returns 0, so a file
    // that grows or reports size 0 is still read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Error::posix("read " + path.string());
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Result<std::string> FileSystem::readText(const Path& path) {
    auto bytes = readFile(path);
    if (!bytes) return bytes.error();
    return std::string(asText(*bytes));
}

// The mode applies only when the file is created; an existing one keeps its own. A failure midway
// leaves the file truncated or partly written.
Result<void> FileSystem::writeFile(const Path& path, std::string_view bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFileMode));
    if (!fd.valid()) return Error::posix("open " + path.string());
    return writeAll(fd.get(), bytes, path);
}

Result<void> FileSystem::writeFile(const Path& path, const Bytes& bytes) { return writeFile(path, asText(bytes)); }

Result<void> FileSystem::replaceAtomically(const Path& path, std::string_view bytes, mode_t mode,
                                           Durability durability) {
    fs::path folder = folderOf(path);
    std::string pattern = (folder / ("." + path.filename().string() + std::string(kTemporaryMark) + "XXXXXX")).string();
    // mkostemp replaces the XXXXXX in `pattern` itself, so from here on it holds the real
    // temporary name.
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd.valid()) return Error::posix("create temporary for " + path.string());
    // Callers build the Error before this runs, so unlink cannot overwrite the errno it reports.
    auto fail = [&](Error error) -> Result<void> {
        ::unlink(pattern.c_str());
        return error;
    };
    // mkostemp creates the file as 0600; fchmod then sets exactly `mode`, unaffected by the umask.
    if (::fchmod(fd.get(), mode) != 0) return fail(Error::posix("chmod " + pattern));
    if (auto written = writeAll(fd.get(), bytes, pattern); !written) return fail(written.error());
    const bool durable = durability == Durability::Disk;
    // The data must reach the disk before the rename does, or a system crash could leave the new
    // name on incomplete content.
    if (durable && ::fsync(fd.get()) != 0) return fail(Error::posix("fsync " + pattern));
    // Closed by hand because close can report a late write error, which the destructor would drop.
    // Releasing first prevents a second close.
    if (::close(fd.release()) != 0) return fail(Error::posix("close " + pattern));
    // Past this point the target has the new content, so an error from syncFolder means only that
    // its durability is unconfirmed.
    if (::rename(pattern.c_str(), path.c_str()) != 0) return fail(Error::posix("rename to " + path.string()));
    // The rename is durable only once the folder's entry is on disk.
    return durable ? syncFolder(folder) : Result<void>{};
}

Result<void> FileSystem::replaceAtomically(const Path& path, const Bytes& bytes, mode_t mode, Durability durability) {
    return replaceAtomically(path, asText(bytes), mode, durability);
}

// For "cache/a.json" this removes entries of "cache" starting with ".a.json.tmp-". A folder that
// cannot be opened yields no entries.
void FileSystem::removeStaleTemporaries(const Path& path) {
    std::string prefix = "." + path.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec)) {
        if (hasPrefix(entry.path().filename().string(), prefix)) fs::remove(entry.path(), ec);
    }
}

void FileSystem::removeStaleTemporariesIn(const Path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // ".<name>.tmp-XXXXXX", as replaceAtomically names them.
        const auto mark = name.rfind(kTemporaryMark);
        // In ".a.tmp-Ab12Cd" the mark sits at 2, and 2 + 5 + 6 equals the length 13, so it
        // matches. Searching from the right copes with a target name that itself contains the
        // mark.
        if (hasPrefix(name, ".") && mark != std::string::npos && name.size() == mark + kTemporaryMark.size() + 6)
            fs::remove(entry.path(), ec);
    }
}

Result<void> FileSystem::createDirectory(const Path& path) {
    if (isDirectory(path)) return {};
    // Component by component, so that every folder made here is private, whatever the umask.
    Path made;
    for (const auto& part : path.lexically_normal()) {
        made /= part;
        // A trailing slash produces an empty last part, which needs no folder of its own.
        if (part.empty() || isDirectory(made)) continue;
        if (::mkdir(made.c_str(), kPrivateFolderMode) == 0) {
            // Whatever the umask took away, the owner keeps every right.
            if (::chmod(made.c_str(), kPrivateFolderMode) != 0) return Error::posix("chmod " + made.string());
        } else if (errno != EEXIST) {
            // EEXIST is let through because another thread or process may have just made the
            // folder; the check after the loop catches a non-folder in its place.
            return Error::posix("create folder " + made.string());
        }
    }
    if (!isDirectory(path)) return Error::posix("create folder " + path.string(), ENOTDIR);
    return {};
}

Result<void> FileSystem::copyItem(const Path& from, const Path& to) {
    if (exists(to)) return Error::posix("copy to " + to.string(), EEXIST);
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) return fileError("copy " + from.string(), ec);
    return {};
}

// Both checks come first because rename by itself would silently replace an existing file.
Result<void> FileSystem::moveItem(const Path& from, const Path& to) {
    if (!exists(from)) return Error::posix("move " + from.string(), ENOENT);
    if (exists(to)) return Error::posix("move to " + to.string(), EEXIST);
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    // Only a move across file systems goes on to the copy. If that copy fails, the original is
    // left untouched.
    if (errno != EXDEV) return Error::posix("move " + from.string());
    // Another file system: copy, then remove the original.
    if (auto copied = copyItem(from, to); !copied) return copied;
    return removeItem(from);
}

Result<void> FileSystem::removeItem(const Path& path) {
    // remove_all treats a missing path as success, so absence has to be reported here.
    if (!exists(path)) return Error::posix("remove " + path.string(), ENOENT);
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return fileError("remove " + path.string(), ec);
    return {};
}

void FileSystem::removeInBackground(const Path& given, Completion done) {
    Path path = given.has_filename() ? given : given.parent_path();  // "Caches/" names "Caches"
    // Early failures are posted through here too, so `done` gets its result the same way on every
    // path. An empty `done` is skipped.
    auto finish = [done = std::move(done)](Result<void> result) {
        if (done) RunLoop::main().post([done, result] { done(result); });
    };
    if (!exists(path)) {
        finish(Error::posix("remove " + path.string(), ENOENT));
        return;
    }
    // A unique hidden sibling, so the caller can recreate the folder at once.
    std::string pattern = (folderOf(path) / ("." + path.filename().string() + ".deleting-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        finish(Error::posix("remove " + path.string()));
        return;
    }
    // The item goes inside the freshly made, empty folder, so its new name cannot collide. Being a
    // sibling of the original, that folder is normally on the same file system, as rename
    // requires.
    fs::path aside = fs::path(pattern) / "item";
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        // Captured before rmdir, which could change errno.
        Error error = Error::posix("remove " + path.string());
        ::rmdir(pattern.c_str());
        finish(error);
        return;
    }
    // Captures by value, since this function has returned by the time the task runs. Removing
    // `pattern` takes the wrapper folder and the item together.
    DispatchQueue::global(DispatchQueue::Priority::Background).async([pattern, finish] {
        finish(removeItem(pattern));
    });
}

Result<Date> FileSystem::modificationDate(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Error::posix("stat " + path.string());
    return Date{static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9};
}

Result<void> FileSystem::setModificationDate(const Path& path, Date date) {
    // floor keeps the fraction non-negative for dates before 1970: -0.25 becomes -1 s plus
    // 750,000,000 ns.
    double seconds = std::floor(date.timeIntervalSince1970);
    long nanoseconds = std::lround((date.timeIntervalSince1970 - seconds) * 1e9);
    // Rounding can reach a full second, which utimensat rejects: -1e-10 gives -1 s and
    // 1,000,000,000 ns, carried to 0 s and 0 ns.
    if (nanoseconds >= 1'000'000'000L) {
        seconds += 1;
        nanoseconds -= 1'000'000'000L;
    }
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // leave the access time alone
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return Error::posix("set date of " + path.string());
    return {};
}

Result<void> FileSystem::setExcludedFromBackup(const Path& path, bool) {
    // The flag's value is ignored; setting and clearing behave alike.
    if (!exists(path)) return Error::posix("exclude from backup " + path.string(), ENOENT);
    return {};
}

Result<std::uint64_t> FileSystem::folderSize(const Path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Error::posix("size of " + folder.string(), ENOTDIR);
    std::uint64_t total = 0;
    // A failed open or increment sets `ec` and ends the walk, and the whole call then fails
    // instead of returning a partial sum.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code entryError;
        // is_regular_file follows links, so a link to a file passes it and needs the second test
        // to be left out.
        if (it->is_regular_file(entryError) && !it->is_symlink(entryError)) total += it->file_size(entryError);
    }
    if (ec) return fileError("size of " + folder.string(), ec);
    return total;
}

Result<std::uint64_t> FileSystem::freeDiskSpace(const Path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return Error::posix("statvfs " + path.string());
    // f_bavail counts units of f_frsize: 1,000 blocks of 4,096 bytes give 4,096,000. Widening
    // before multiplying avoids overflow where those fields are narrower.
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

}  // namespace platform
