#include "platform/foundation/PartFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kPrefix = ".";
constexpr std::string_view kSuffix = ".part";
// A sweep that took a file away between its creation and its lock makes the writer try its
// name again; only another sweep at that very moment could do it twice.
constexpr int kCreateAttempts = 3;

}  // namespace

Result<PartFile> PartFile::create(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return Error::posix("cannot make " + path.string());
        // A sweep holds the lock only while it removes the file: waiting here is short.
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            auto error = Error::posix("cannot lock " + path.string());
            ::close(fd);
            return error;
        }
        struct stat held {};
        if (::fstat(fd, &held) == 0 && held.st_nlink > 0) return PartFile(path, fd);
        ::close(fd);  // a sweep took the name away before the lock: the name is free again
    }
    return Error::posix("cannot keep " + path.string(), EBUSY);
}

bool PartFile::isPartFileName(const std::string& name) {
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

int PartFile::removeAbandoned(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto& path = entry.path();
        if (!isPartFileName(path.filename().string())) continue;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // Unlocked, and still the file under that name (a writer that finished may have given
        // the same file its real name meanwhile).
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

PartFile::PartFile(PartFile&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

PartFile& PartFile::operator=(PartFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

PartFile::~PartFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
